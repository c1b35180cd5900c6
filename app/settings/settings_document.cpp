#include "app/settings/settings_document.h"

#include <limits>

namespace tocko {

namespace {

using Json = SettingsDocument;

// A member whose type the restore rules do not skip: the restore ends there.
struct Mistyped {};

const Json* present(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

void readFlag(const Json& document, const char* key, bool& target) {
    const Json* value = present(document, key);
    if (!value) return;
    if (!value->is_boolean()) throw Mistyped{};
    target = value->get<bool>();
}

// A number under `key`, or under the legacy `fallbackKey` when `key` is absent.
const Json* numberMember(const Json& object, const char* key, const char* fallbackKey) {
    const Json* value = present(object, key);
    return value || !fallbackKey ? value : present(object, fallbackKey);
}

void readNumber(const Json& document, const char* key, double& target, const char* fallbackKey = nullptr) {
    const Json* value = numberMember(document, key, fallbackKey);
    if (!value) return;
    if (!value->is_number()) throw Mistyped{};
    target = value->get<double>();
}

std::optional<double> optionalNumber(const Json& entry, const char* key, const char* fallbackKey = nullptr) {
    const Json* value = numberMember(entry, key, fallbackKey);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

int readVersion(const Json& document) {
    const Json* value = present(document, "settingsVersion");
    if (!value) return 0;
    if (!value->is_number_integer()) throw Mistyped{};
    if (value->is_number_unsigned()) return int(std::min<std::uint64_t>(value->get<std::uint64_t>(), std::numeric_limits<int>::max()));
    return int(std::clamp<std::int64_t>(value->get<std::int64_t>(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void readTuning(const Json& document, TuningMemory& memory) {
    const Json* tuning = present(document, "tuningProfiles");
    if (!tuning || !tuning->is_object()) return;
    for (const auto& [packId, entry] : tuning->items()) {
        if (!entry.is_object()) continue;
        memory.insert(QString::fromStdString(packId),
                      {optionalNumber(entry, "volume"), optionalNumber(entry, "toneX", "warmth"),
                       optionalNumber(entry, "toneY", "brightness")});
    }
}

int readSelection(const Json& document, std::span<const SoundPackPtr> packs) {
    if (const std::optional<QString> id = storedSelectedPackId(document)) {
        for (std::size_t i = 0; i < packs.size(); ++i)
            if (packs[i]->id == *id) return int(i);
    }
    const Json* selected = present(document, "selected");
    if (selected && selected->is_number_integer()) {
        // Only built-in positions: custom packs are not listed yet and their order may change.
        const std::int64_t index = selected->is_number_unsigned() ? std::int64_t(std::min<std::uint64_t>(selected->get<std::uint64_t>(), 1000))
                                                                  : selected->get<std::int64_t>();
        if (index >= 0 && index < std::int64_t(builtInPacks().size())) return int(index);
    }
    return kDefaultPackIndex;
}

void readProfiles(const Json& document, QList<TockoProfile>& profiles) {
    const Json* list = present(document, "profiles");
    if (!list || !list->is_array()) return;
    for (const Json& element : *list) {
        if (std::optional<TockoProfile> profile = TockoProfile::fromJson(element)) profiles.append(*profile);
    }
}

void readActiveProfile(const Json& document, std::optional<QString>& active) {
    const Json* value = present(document, "activeProfileId");
    if (!value) return;
    if (!value->is_string()) throw Mistyped{};
    active = QString::fromStdString(value->get<std::string>());
}

void readText(const Json& document, const char* key, QString& target) {
    const Json* value = present(document, key);
    if (!value) return;
    if (!value->is_string()) throw Mistyped{};
    target = QString::fromStdString(value->get<std::string>());
}

// A choice this version does not know (written by a later one) keeps the default.
void readLatencyChoice(const Json& document, const char* key, audio::LatencyChoice& target) {
    QString text;
    readText(document, key, text);
    if (const auto choice = audio::latencyChoiceFromKey(text.toStdString())) target = *choice;
}

// Names that are not text, empty or repeated are skipped; a list that is not a list stops the
// restore like any mistyped member.
void readPrograms(const Json& document, const char* key, QStringList& target) {
    const Json* value = present(document, key);
    if (!value) return;
    if (!value->is_array()) throw Mistyped{};
    QStringList programs;
    for (const Json& name : *value) {
        if (!name.is_string() || name.get<std::string>().empty()) continue;
        const QString program = QString::fromStdString(name.get<std::string>());
        if (!programs.contains(program)) programs.append(program);
    }
    target = programs;
}

// Applies the document member by member in the fixed restore order.
void restoreInto(const Json& document, std::span<const SoundPackPtr> packs, TockoSettings& settings) {
    const int version = readVersion(document);
    readTuning(document, settings.tuningProfiles);
    settings.selected = readSelection(document, packs);
    readProfiles(document, settings.profiles);
    readActiveProfile(document, settings.activeProfileId);
    const auto studio = document.find("studioInitialized");
    settings.studioInitialized = studio != document.end() && studio->is_boolean() && studio->get<bool>();
    readFlag(document, "enabled", settings.enabled);
    readFlag(document, "spatial", settings.tuning.spatial);
    readFlag(document, "variation", settings.tuning.variation);
    // Before version 4 the mouse hook could switch itself on; those documents start with it off.
    if (version >= kSettingsVersion) readFlag(document, "mouse", settings.mouse);
    readFlag(document, "startOnStartup", settings.startOnStartup);
    readFlag(document, "autoCheckUpdates", settings.autoCheckUpdates);
    readNumber(document, "volume", settings.tuning.volume);
    readNumber(document, "toneX", settings.tuning.toneX, "warmth");
    readNumber(document, "toneY", settings.tuning.toneY, "brightness");
    readNumber(document, "pitchVariation", settings.tuning.pitchVariation);
    readNumber(document, "vibration", settings.vibration);
    readNumber(document, "mouseVolume", settings.mouseVolume);
    readFlag(document, "pitchVariationEnabled", settings.tuning.pitchVariationEnabled);
    readFlag(document, "vibrationEnabled", settings.vibrationEnabled);
    // Absent or null in documents written before outputs could be chosen: the system default.
    readText(document, "outputDevice", settings.outputDevice);
    // Later members, absent from older documents, which therefore read as before.
    readFlag(document, "quietWhileFullscreen", settings.quietWhileFullscreen);
    readPrograms(document, "quietPrograms", settings.quietPrograms);
    readFlag(document, "quietInPasswordFields", settings.quietInPasswordFields);
    readText(document, "muteShortcut", settings.muteShortcut);
    readLatencyChoice(document, "audioLatency", settings.audioLatency);
}

Json tuningJson(const TuningEntry& entry) {
    Json json = Json::object();
    if (entry.volume) json["volume"] = *entry.volume;
    if (entry.toneX) json["toneX"] = *entry.toneX;
    if (entry.toneY) json["toneY"] = *entry.toneY;
    return json;
}

}  // namespace

TockoSettings settingsFromDocument(const SettingsDocument& document, std::span<const SoundPackPtr> packs) {
    TockoSettings settings;
    if (!document.is_object()) return settings;
    try {
        restoreInto(document, packs, settings);
    } catch (const Mistyped&) {
        // The members before the mistyped one keep their stored values, the rest their defaults.
    }
    return settings;
}

SettingsDocument settingsDocument(const TockoSettings& settings, const QString& selectedPackId) {
    Json tuning = Json::object();
    for (auto it = settings.tuningProfiles.cbegin(); it != settings.tuningProfiles.cend(); ++it)
        tuning[it.key().toStdString()] = tuningJson(it.value());
    Json quietPrograms = Json::array();
    for (const QString& program : settings.quietPrograms) quietPrograms.push_back(program.toStdString());
    Json profiles = Json::array();
    for (const TockoProfile& profile : settings.profiles) profiles.push_back(profile.toJson());

    Json document = {
        {"settingsVersion", kSettingsVersion},
        {"selected", settings.selected},
        {"selectedPackId", selectedPackId.toStdString()},
        {"enabled", settings.enabled},
        {"spatial", settings.tuning.spatial},
        {"variation", settings.tuning.variation},
        {"mouse", settings.mouse},
        {"startOnStartup", settings.startOnStartup},
        {"autoCheckUpdates", settings.autoCheckUpdates},
        {"volume", settings.tuning.volume},
        {"toneX", settings.tuning.toneX},
        {"toneY", settings.tuning.toneY},
        {"pitchVariation", settings.tuning.pitchVariation},
        {"vibration", settings.vibration},
        {"mouseVolume", settings.mouseVolume},
        {"pitchVariationEnabled", settings.tuning.pitchVariationEnabled},
        {"vibrationEnabled", settings.vibrationEnabled},
        {"tuningProfiles", tuning},
        {"profiles", profiles},
        {"activeProfileId", settings.activeProfileId ? Json(settings.activeProfileId->toStdString()) : Json(nullptr)},
        {"studioInitialized", settings.studioInitialized},
        {"quietWhileFullscreen", settings.quietWhileFullscreen},
        {"quietPrograms", quietPrograms},
        {"quietInPasswordFields", settings.quietInPasswordFields},
        {"muteShortcut", settings.muteShortcut.toStdString()},
    };
    // Written only when a device is chosen: a document with the system default stays as earlier
    // versions wrote it.
    if (!settings.outputDevice.isEmpty()) document["outputDevice"] = settings.outputDevice.toStdString();
    // Likewise only when it differs from the default.
    if (settings.audioLatency != audio::kDefaultLatencyChoice)
        document["audioLatency"] = std::string(audio::latencyChoiceKey(settings.audioLatency));
    return document;
}

std::optional<QString> storedSelectedPackId(const SettingsDocument& document) {
    if (!document.is_object()) return std::nullopt;
    const auto id = document.find("selectedPackId");
    if (id == document.end() || !id->is_string()) return std::nullopt;
    return QString::fromStdString(id->get<std::string>());
}

void rememberCurrentTuning(TockoSettings& settings, const QString& packId) {
    settings.tuningProfiles.insert(packId, {settings.tuning.volume, settings.tuning.toneX, settings.tuning.toneY});
}

void applyTuning(TockoSettings& settings, const TuningEntry& entry) {
    if (entry.volume) settings.tuning.volume = *entry.volume;
    if (entry.toneX) settings.tuning.toneX = *entry.toneX;
    if (entry.toneY) settings.tuning.toneY = *entry.toneY;
}

}  // namespace tocko
