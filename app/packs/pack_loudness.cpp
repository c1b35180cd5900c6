#include "app/packs/pack_loudness.h"

#include "app/loudness/stroke_loudness.h"
#include "audio/sound_decoder.h"

#include <cmath>
#include <string_view>

namespace tocko {

namespace {

constexpr char kFirstLetter = 'A';
constexpr char kLastLetter = 'Z';

template <class Visit>
void forEachLetterState(Visit visit) {
    for (char letter = kFirstLetter; letter <= kLastLetter; ++letter) {
        const KeyPosition position = KeyPosition(letter);  // a letter's US code is its capital
        for (const QString& state : sound::kStates) visit(position, state);
    }
}

audio::SoundRange rangeOf(const SoundClip& clip) { return {clip.startMs, clip.endMs}; }

}  // namespace

std::optional<double> manifestGain(const PackManifest& manifest) {
    const auto gain = manifest.find(kManifestGain);
    if (gain == manifest.end() || !gain->is_number()) return std::nullopt;
    const double value = gain->get<double>();
    const double bound = std::pow(10.0, loudness::kMaxGainDb / 20.0) * 1.001;
    if (!std::isfinite(value) || value < 1.0 / bound || value > bound) return std::nullopt;
    return value;
}

double manifestLoudness(const PackManifest& manifest, const std::function<QByteArray(const QString&)>& file) {
    const PackManifest& sounds = manifest.at("sounds");
    const std::optional<QString> fallback = firstPressSound(sounds);
    QMap<KeyPosition, KeySounds> keys;
    for (ManifestKeySound& key : manifestKeySounds(manifest))
        (key.state == sound::kDown ? keys[key.position].down : keys[key.position].up) = std::move(key.clips);

    std::vector<audio::SoundData> strokes;
    const auto add = [&](const SoundClip& clip) {
        const QByteArray bytes = file(clip.path);
        try {
            strokes.push_back(audio::decodeSoundBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                      clip.path.toStdString(), rangeOf(clip)));
        } catch (const audio::AudioError&) {
            strokes.emplace_back();  // a sound the engine cannot play is silent there too
        }
    };
    forEachLetterState([&](KeyPosition position, const QString& state) {
        const auto own = keys.constFind(position);
        const std::optional<KeyClips>* clips = own == keys.constEnd() ? nullptr : state == sound::kDown ? &own->down : &own->up;
        if (clips && *clips) {
            if ((*clips)->isEmpty()) strokes.emplace_back();
            else add((*clips)->first());
            return;
        }
        const auto alpha = sounds.find("alpha");
        if (alpha != sounds.end() && alpha->is_object()) {
            const auto mapped = alpha->find(state.toStdString());
            if (mapped != alpha->end() && isBlankSound(*mapped)) {
                strokes.emplace_back();
                return;
            }
            if (mapped != alpha->end() && mapped->is_string()) {
                add(SoundClip{manifestText(*mapped).replace(u'\\', u'/'), 0.0, std::nullopt});
                return;
            }
        }
        if (!fallback) strokes.emplace_back();
        else add(SoundClip{QString(*fallback).replace(u'\\', u'/'), 0.0, std::nullopt});
    });
    return loudness::typedLoudness(strokes);
}

double levellingGain(const PackManifest& manifest, const std::vector<PackArchiveEntry>& entries) {
    return loudness::normalisingGain(manifestLoudness(manifest, [&](const QString& path) {
        for (const PackArchiveEntry& entry : entries) {
            if (entry.name == path) return entry.data;
        }
        return QByteArray();
    }));
}

double packLoudness(const SoundPack& pack, const QString& assetsFolder) {
    const QString root = pack.origin == SoundPackOrigin::bundled ? assetsFolder + u'/' : QString();
    std::vector<audio::SoundData> strokes;
    const auto add = [&](const QString& location, const audio::SoundRange& range) {
        try {
            strokes.push_back(audio::decodeSoundFile((root + location).toStdString(), range));
        } catch (const audio::AudioError&) {
            strokes.emplace_back();
        }
    };
    forEachLetterState([&](KeyPosition position, const QString& state) {
        if (const KeyClips* clips = pack.keyClips(position, state)) {
            if (clips->isEmpty()) strokes.emplace_back();
            else add(pack.clipLocation(clips->first()), rangeOf(clips->first()));
        } else if (const std::optional<QString> path = pack.soundPath(sound::kAlpha, state)) {
            add(*path, {});
        } else {
            strokes.emplace_back();
        }
    });
    return loudness::typedLoudness(strokes);
}

}  // namespace tocko
