#include "app/packs/pack_manifest_validator.h"

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_safe_path.h"
#include "app/catalog/sound_pack.h"
#include "audio/sound_decoder.h"

#include <QRegularExpression>

namespace tocko {

namespace {

[[noreturn]] void refuse(const QString& message) { throw PackImportException(message); }

const PackManifest* member(const PackManifest& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool isPackId(const PackManifest* value) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9][a-z0-9-]{2,47}")));
    return value && value->is_string() && pattern.match(manifestText(*value)).hasMatch();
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
        wavEntry(manifestText(*value), owner, state);
    }

    // One clip of a key's own sound: a WAV of the archive, and a slice that lies inside it.
    void check(const SoundClip& clip, const QString& owner, const QString& state) const {
        const PackArchiveEntry& file = wavEntry(clip.path, owner, state);
        if (clip.startMs == 0.0 && !clip.endMs) return;
        const audio::SoundRange range{clip.startMs, clip.endMs};
        std::optional<audio::FrameSpan> span;
        try {
            span = audio::soundBytesInfo(std::string_view(file.data.constData(), std::size_t(file.data.size())),
                                         clip.path.toStdString())
                       .span(range);
        } catch (const audio::AudioError&) {
            refuse(QStringLiteral("The sound file “") + clip.path + QStringLiteral("” is not a WAV."));
        }
        if (!span)
            refuse(QStringLiteral("The ") + owner + u' ' + state + QStringLiteral(" slice lies outside “") + clip.path +
                   QStringLiteral("”."));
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

    const PackArchive& archive_;
    const QString prefix_;
};

}  // namespace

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
