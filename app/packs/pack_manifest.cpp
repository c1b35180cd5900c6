#include "app/packs/pack_manifest.h"

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_safe_path.h"

#include <QRegularExpression>

#include <cmath>

namespace tocko {

namespace {

constexpr int kMaxManifestDepth = 64;

// More variants than any board has keys gains nothing and costs a load each.
constexpr std::size_t kMaxVariants = 32;

struct TooDeep {};

std::optional<double> timeValue(const PackManifest& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// One sound of a key: a path, or an object with "file" and optional times. None when malformed.
std::optional<SoundClip> clipOf(const PackManifest& value) {
    if (value.is_string()) {
        if (isBlankSound(value)) return std::nullopt;
        return SoundClip{safeRelative(manifestText(value)), 0.0, std::nullopt};
    }
    if (!value.is_object()) return std::nullopt;
    const auto file = value.find("file");
    if (file == value.end() || !file->is_string() || isBlankSound(*file)) return std::nullopt;
    SoundClip clip{safeRelative(manifestText(*file)), 0.0, std::nullopt};
    if (value.contains("start")) {
        const std::optional<double> start = timeValue(value, "start");
        if (!start || *start < 0) return std::nullopt;
        clip.startMs = *start;
    }
    if (value.contains("end")) {
        clip.endMs = timeValue(value, "end");
        if (!clip.endMs || *clip.endMs <= clip.startMs) return std::nullopt;
    }
    return clip;
}

}  // namespace

std::optional<int> manifestSchemaVersion(const PackManifest& manifest) {
    const auto schema = manifest.find("schemaVersion");
    if (schema == manifest.end() || !schema->is_number()) return std::nullopt;
    const double value = schema->get<double>();
    if (value == 1.0) return 1;
    if (value == double(kKeySoundsSchemaVersion)) return kKeySoundsSchemaVersion;
    return std::nullopt;
}

std::vector<ManifestKeySound> manifestKeySounds(const PackManifest& manifest) {
    std::vector<ManifestKeySound> result;
    if (manifestSchemaVersion(manifest) != kKeySoundsSchemaVersion) return result;
    const auto keys = manifest.find("keys");
    if (keys == manifest.end()) return result;
    if (!keys->is_object()) throw PackImportException(QStringLiteral("The pack metadata is invalid."));
    for (const auto& [name, entry] : keys->items()) {
        const QString keyName = QString::fromStdString(name);
        const std::optional<KeyPosition> position = keyPositionNamed(keyName);
        if (!position)
            throw PackImportException(QStringLiteral("The key “") + keyName + QStringLiteral("” is not a known key."));
        const auto invalid = [&](const QString& state) {
            return PackImportException(QStringLiteral("Invalid ") + keyName + u' ' + state + QStringLiteral(" WAV mapping."));
        };
        if (!entry.is_object()) throw invalid(sound::kDown);
        bool any = false;
        for (const QString& state : sound::kStates) {
            const auto value = entry.find(state.toStdString());
            if (value == entry.end()) continue;
            ManifestKeySound sounds{keyName, *position, state, {}};
            any = true;
            if (value->is_null()) {
                result.push_back(std::move(sounds));
                continue;
            }
            const bool list = value->is_array();
            if (list && (value->empty() || value->size() > kMaxVariants)) throw invalid(state);
            for (const PackManifest& item : list ? *value : PackManifest::array({*value})) {
                std::optional<SoundClip> clip = clipOf(item);
                if (!clip) throw invalid(state);
                sounds.clips.append(std::move(*clip));
            }
            result.push_back(std::move(sounds));
        }
        if (!any) throw invalid(sound::kDown);
    }
    return result;
}

std::optional<PackManifest> parseManifest(const QByteArray& bytes) {
    const auto limitDepth = [](int depth, PackManifest::parse_event_t, PackManifest&) {
        if (depth > kMaxManifestDepth) throw TooDeep{};
        return true;
    };
    try {
        PackManifest value = PackManifest::parse(bytes.cbegin(), bytes.cend(), limitDepth, false);
        if (value.is_object()) return value;
    } catch (const TooDeep&) {
    }
    return std::nullopt;
}

QString manifestText(const PackManifest& value) {
    return QString::fromStdString(value.get_ref<const std::string&>());
}

bool isBlankSound(const PackManifest& value) {
    return value.is_null() || (value.is_string() && manifestText(value).trimmed().isEmpty());
}

std::optional<QString> firstPressSound(const PackManifest& sounds) {
    for (const QString& category : sound::kKeyCategories) {
        const auto entry = sounds.find(category.toStdString());
        if (entry == sounds.end() || !entry->is_object()) continue;
        const auto down = entry->find("down");
        if (down != entry->end() && down->is_string() && !isBlankSound(*down))
            return manifestText(*down);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> parsePackColor(const QString& text) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    return 0xFF000000u | text.mid(1).toUInt(nullptr, 16);
}

QString formatPackColor(std::uint32_t argb) {
    return u'#' + QStringLiteral("%1").arg(argb & 0xFFFFFFu, 6, 16, QChar(u'0')).toUpper();
}

}  // namespace tocko
