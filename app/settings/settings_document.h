#pragma once
// The live settings as a plain value, and their conversion to and from the settings document
// (one JSON object, stored under "tocko.settings").

#include "app/catalog/sound_pack.h"
#include "app/catalog/sound_tuning.h"
#include "app/settings/tocko_profile.h"
#include "audio/latency_choice.h"
#include "keys/key_chord.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <span>

namespace tocko {

using SettingsDocument = nlohmann::ordered_json;

inline constexpr int kSettingsVersion = 4;

// The volume and tone last used with one pack; a stored entry may lack any of them.
struct TuningEntry {
    std::optional<double> volume;
    std::optional<double> toneX;
    std::optional<double> toneY;

    bool operator==(const TuningEntry&) const = default;
};

// Pack id to its tuning; entries are added or replaced, never removed.
using TuningMemory = QMap<QString, TuningEntry>;

// Every persisted value, initialised to its default.
struct TockoSettings {
    int selected = kDefaultPackIndex;  // index into the pack list
    bool enabled = true;
    SoundTuning tuning;
    bool mouse = false;
    bool startOnStartup = true;
    bool autoCheckUpdates = true;
    double vibration = 0.35;
    double mouseVolume = 0.35;
    bool vibrationEnabled = true;
    TuningMemory tuningProfiles;
    QList<TockoProfile> profiles;
    std::optional<QString> activeProfileId;
    bool studioInitialized = false;
    // The output's name as SDL lists it; empty: the system default. Kept while it is absent.
    QString outputDevice;
    // Quiet rules: the sounds keep quiet while one of them holds.
    bool quietWhileFullscreen = true;
    QStringList quietPrograms;  // executable names, each once
    bool quietInPasswordFields = true;
    // The chord that flips the main switch, e.g. "Ctrl+Alt+M"; empty: no shortcut.
    QString muteShortcut = QString::fromLatin1(keys::kDefaultMuteChord.data(), keys::kDefaultMuteChord.size());
    // "Audio latency": the output period to open with ("audioLatency": "lowest", "balanced",
    // "safe").
    audio::LatencyChoice audioLatency = audio::kDefaultLatencyChoice;

    bool operator==(const TockoSettings&) const = default;
};

// The live values a stored document restores, starting from the defaults. `packs` is the pack
// list at restore time (the built-in packs). Old and damaged documents follow fixed rules: legacy
// "warmth"/"brightness" stand in for a missing "toneX"/"toneY"; below version 4 mouse sounds stay
// off; "selectedPackId" wins over "selected"; unreadable profiles and tuning entries are skipped;
// and a member of a wrong type stops the restore there, keeping what was applied before it.
TockoSettings settingsFromDocument(const SettingsDocument& document,
                                   std::span<const SoundPackPtr> packs = builtInPacks());

// The document to store, members in their fixed order, version 4. `selectedPackId` is the id of
// the pack at `settings.selected`.
SettingsDocument settingsDocument(const TockoSettings& settings, const QString& selectedPackId);

// The document's "selectedPackId" when it is text (the custom pack to select once loaded).
std::optional<QString> storedSelectedPackId(const SettingsDocument& document);

// Records the current volume and tone under the pack's id.
void rememberCurrentTuning(TockoSettings& settings, const QString& packId);

// Takes each value the entry holds; the others stay.
void applyTuning(TockoSettings& settings, const TuningEntry& entry);

}  // namespace tocko
