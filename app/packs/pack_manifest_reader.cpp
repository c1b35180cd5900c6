#include "app/packs/pack_manifest_reader.h"

#include "app/packs/pack_loudness.h"

#include "app/packs/pack_archive.h"
#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_safe_path.h"
#include "app/catalog/bounded_file.h"

#include <QFileInfo>

namespace tocko {

namespace {

[[noreturn]] void invalidMetadata() {
    throw PackImportException(QStringLiteral("The installed pack metadata is invalid."));
}

const PackManifest* member(const PackManifest& object, const QString& key) {
    const auto it = object.find(key.toStdString());
    return it == object.end() ? nullptr : &*it;
}

QString requiredText(const PackManifest& manifest, const char* key) {
    const auto it = manifest.find(key);
    if (it == manifest.end() || !it->is_string()) invalidMetadata();
    return manifestText(*it);
}

class SoundMapper {
public:
    SoundMapper(const QString& folder, std::optional<QString> fallback)
        : folder_(folder), fallback_(std::move(fallback)) {}

    // A key category: an explicit path, silence for an explicit null or blank release, the
    // fallback for anything the category leaves out.
    std::optional<QString> keySound(const PackManifest* entry, const QString& category,
                                    const QString& state) const {
        if (!entry || !entry->is_object()) return existing(fallback_);
        const PackManifest* value = member(*entry, state);
        if (!value) return existing(fallback_);
        if (isBlankSound(*value)) {
            if (state == sound::kDown)
                throw PackImportException(QStringLiteral("Missing ") + category + QStringLiteral(" down WAV."));
            return std::nullopt;
        }
        if (!value->is_string()) invalidMetadata();
        return existing(manifestText(*value));
    }

    // A mouse state of a "mouse" object: a path, or silence when it is absent, null or blank.
    std::optional<QString> mouseSound(const PackManifest& entry, const QString& state) const {
        const PackManifest* value = member(entry, state);
        if (!value || isBlankSound(*value)) return std::nullopt;
        if (!value->is_string()) invalidMetadata();
        return existing(manifestText(*value));
    }

    // A key's own clip: its file must be there; its times were judged when the pack was installed.
    SoundClip keyClip(SoundClip clip) const {
        clip.path = *existing(clip.path);
        return clip;
    }

private:
    std::optional<QString> existing(const std::optional<QString>& written) const {
        if (!written) return std::nullopt;
        const QString path = safeRelative(*written);
        if (!QFileInfo(folder_ + u'/' + path).isFile())
            throw PackImportException(QStringLiteral("The installed sound “") + path + QStringLiteral("” is missing."));
        return path;
    }

    const QString folder_;
    const std::optional<QString> fallback_;
};

}  // namespace

PackManifest readManifestFile(const QString& path) {
    QByteArray bytes;
    try {
        // A manifest changed by hand is outside input too; no real one comes near this bound.
        bytes = readBoundedFile(path, kPackSizeLimit);
    } catch (const BoundedReadError&) {
        invalidMetadata();
    }
    std::optional<PackManifest> manifest = parseManifest(bytes);
    if (!manifest) invalidMetadata();
    return std::move(*manifest);
}

SoundPackPtr packFromManifest(const PackManifest& manifest, const QString& folder) {
    if (!manifestSchemaVersion(manifest)) invalidMetadata();
    auto pack = std::make_shared<SoundPack>();
    pack->id = requiredText(manifest, "id");
    pack->name = requiredText(manifest, "name");
    pack->kind = requiredText(manifest, "kind");
    pack->key = requiredText(manifest, "key");
    const QString color = requiredText(manifest, "color");
    const auto sounds = manifest.find("sounds");
    if (sounds == manifest.end() || !sounds->is_object()) invalidMetadata();

    std::optional<QString> fallback = firstPressSound(*sounds);
    if (!fallback) throw PackImportException(QStringLiteral("The pack must contain at least one sound."));
    const SoundMapper mapper(folder, std::move(fallback));

    for (const QString& category : sound::kKeyCategories) {
        const PackManifest* entry = member(*sounds, category);
        for (const QString& state : sound::kStates)
            pack->sounds.insert(category + u'_' + state, mapper.keySound(entry, category, state));
    }
    const PackManifest* mouse = member(*sounds, sound::kMouse);
    if (mouse && mouse->is_object()) {
        for (const QString& state : sound::kStates)
            pack->sounds.insert(sound::kMouse + u'_' + state, mapper.mouseSound(*mouse, state));
    }

    for (const ManifestKeySound& key : manifestKeySounds(manifest)) {
        KeySounds& sounds = pack->keySounds[key.position];
        std::optional<KeyClips>& clips = key.state == sound::kUp ? sounds.up : sounds.down;
        clips.emplace();
        for (const SoundClip& clip : key.clips) clips->append(mapper.keyClip(clip));
    }

    const std::optional<std::uint32_t> argb = parsePackColor(color);
    if (!argb) invalidMetadata();
    pack->color = *argb;
    pack->assetFolder.clear();
    pack->origin = SoundPackOrigin::custom;
    pack->directory = folder;
    pack->gain = manifestGain(manifest).value_or(1.0);
    return pack;
}

}  // namespace tocko
