#include "app/packs/pack_manifest_validator.h"

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_safe_path.h"
#include "app/catalog/sound_pack.h"
#include "audio/decoded_sound_budget.h"
#include "audio/sound_decoder.h"

#include <QRegularExpression>

#include <map>

namespace tocko {

namespace {

[[noreturn]] void refuse(const QString& message) { throw PackImportException(message); }

const PackManifest* member(const PackManifest& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool isLabel(const PackManifest* value, int maxLength) {
    if (!value || !value->is_string()) return false;
    const QString text = manifestText(*value);
    return !text.trimmed().isEmpty() && text.size() <= maxLength;
}

bool isWav(const QByteArray& data) {
    return data.size() >= kSoundCheckBytes && data.startsWith("RIFF") && data.mid(8, 4) == "WAVE";
}

class SoundChecker {
public:
    SoundChecker(const PackArchive& archive, const QString& prefix)
        : archive_(archive), prefix_(prefix) {}

    // One sound value of the "sounds" object; null, absent and blank values are left out.
    void check(const PackManifest& entry, const QString& owner, const QString& state) const {
        const PackManifest* value = member(entry, state.toUtf8().constData());
        if (!value || isBlankSound(*value)) return;
        if (!value->is_string()) invalidMapping(owner, state);
        const QString path = manifestText(*value);
        const PackArchiveEntry& file = wavEntry(path, owner, state);
        // A whole file is only named a WAV here; one the decoder cannot read plays nothing and holds nothing.
        if (const std::optional<audio::SoundFileInfo> info = soundInfo(file, path))
            count(file, {}, {0, info->frames}, info->sampleRate);
    }

    // One clip of a key's own sound: a WAV of the archive, and a slice that lies inside it.
    void check(const SoundClip& clip, const QString& owner, const QString& state) const {
        const PackArchiveEntry& file = wavEntry(clip.path, owner, state);
        const std::optional<audio::SoundFileInfo> info = soundInfo(file, clip.path);
        if (!info) {
            if (clip.startMs == 0.0 && !clip.endMs) return;  // a whole file, as for the categories
            refuse(QStringLiteral("The sound file “") + clip.path + QStringLiteral("” is not a WAV."));
        }
        const audio::SoundRange range{clip.startMs, clip.endMs};
        const std::optional<audio::FrameSpan> span = info->span(range);
        if (!span)
            refuse(QStringLiteral("The ") + owner + u' ' + state + QStringLiteral(" slice lies outside “") + clip.path +
                   QStringLiteral("”."));
        count(file, range, *span, info->sampleRate);
    }

private:
    [[noreturn]] static void invalidMapping(const QString& owner, const QString& state) {
        refuse(QStringLiteral("Invalid ") + owner + u' ' + state + QStringLiteral(" WAV mapping."));
    }

    const PackArchiveEntry& wavEntry(const QString& written, const QString& owner, const QString& state) const {
        if (!written.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive)) invalidMapping(owner, state);
        const QString path = safeRelative(written);
        const PackArchiveEntry* file = archive_.find(prefix_ + path);
        if (!file) refuse(QStringLiteral("The sound file “") + path + QStringLiteral("” is missing."));
        if (!isWav(file->data))
            refuse(QStringLiteral("The sound file “") + path + QStringLiteral("” is not a WAV."));
        return *file;
    }

    // The file's length and rate from its header, read once however many keys slice it.
    std::optional<audio::SoundFileInfo> soundInfo(const PackArchiveEntry& file, const QString& path) const {
        if (const auto known = infos_.find(file.name); known != infos_.end()) return known->second;
        std::optional<audio::SoundFileInfo> info;
        try {
            info = audio::soundBytesInfo(std::string_view(file.data.constData(), std::size_t(file.data.size())),
                                         path.toStdString());
        } catch (const audio::AudioError&) {
        }
        return infos_.emplace(file.name, info).first->second;
    }

    // Adds a part of a file to what the pack's sounds make once decoded, as the engine holds
    // them: each distinct part once, whether a category or keys name it.
    void count(const PackArchiveEntry& file, const audio::SoundRange& range, const audio::FrameSpan& span,
               int sampleRate) const {
        if (!budget_.add(file.name.toStdString(), range, span, sampleRate)) refuse(kDecodedSoundLimitMessage);
    }

    const PackArchive& archive_;
    const QString prefix_;
    mutable std::map<QString, std::optional<audio::SoundFileInfo>> infos_;
    mutable audio::DecodedSoundBudget budget_;
};

}  // namespace

bool isPackId(const PackManifest* value) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9][a-z0-9-]{2,47}")));
    return value && value->is_string() && pattern.match(manifestText(*value)).hasMatch();
}

void validateManifest(const PackManifest& manifest, const PackArchive& archive, const QString& prefix) {
    if (!manifestSchemaVersion(manifest))
        refuse(QStringLiteral("Unsupported pack schema version."));
    if (!isPackId(member(manifest, "id"))) refuse(QStringLiteral("The pack ID is invalid."));

    const PackManifest* color = member(manifest, "color");
    const PackManifest* sounds = member(manifest, "sounds");
    if (!isLabel(member(manifest, "name"), 60) || !isLabel(member(manifest, "kind"), 40) ||
        !isLabel(member(manifest, "key"), 4) || !color || !color->is_string() ||
        !parsePackColor(manifestText(*color)) || !sounds || !sounds->is_object())
        refuse(QStringLiteral("The pack metadata is invalid."));

    const bool hasPressSound = firstPressSound(*sounds).has_value();
    const SoundChecker checker(archive, prefix);

    const PackManifest* mouse = member(*sounds, "mouse");
    if (mouse && mouse->is_object()) {
        for (const QString& state : sound::kStates) checker.check(*mouse, sound::kMouse, state);
    }
    if (!hasPressSound) refuse(QStringLiteral("The pack must contain a down sound."));

    for (const QString& category : sound::kKeyCategories) {
        const PackManifest* entry = member(*sounds, category.toUtf8().constData());
        if (!entry || !entry->is_object()) continue;
        const PackManifest* down = member(*entry, "down");
        if (down && isBlankSound(*down))
            refuse(QStringLiteral("Missing ") + category + QStringLiteral(" down WAV."));
        for (const QString& state : sound::kStates) checker.check(*entry, category, state);
    }

    for (const ManifestKeySound& key : manifestKeySounds(manifest)) {
        for (const SoundClip& clip : key.clips) checker.check(clip, key.keyName, key.state);
    }
}

}  // namespace tocko
