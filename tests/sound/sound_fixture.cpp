#include "sound/sound_fixture.h"

#include "audio/signal_measures.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>

namespace tocko::test_support {

namespace {

double frequencyFor(const QString& soundName) {
    if (soundName.startsWith(sound::kEnter)) return kEnterHz;
    if (soundName.startsWith(sound::kBackspace)) return kBackspaceHz;
    if (soundName.startsWith(sound::kMouse)) return kMouseHz;
    return kKeyHz;
}

QCoro::Task<std::optional<std::string>> caught(QCoro::Task<> task) {
    try {
        co_await task;
    } catch (const std::exception& error) {
        co_return std::string(error.what());
    }
    co_return std::nullopt;
}

}  // namespace

SoundDataRoot::SoundDataRoot() {
    writePack(QStringLiteral("akko-piano-pro"));
    writePack(QStringLiteral("novelkeys-cream"));
    for (const QString& state : sound::kStates) {
        writeSound("assets/" + sharedMouseAsset(state).toStdString(), kMouseHz);
    }
}

QString SoundDataRoot::path() const { return QString::fromStdString(folder_.file("x").parent_path().string()); }

void SoundDataRoot::writeSound(const std::string& relativePath, double frequency) const {
    const std::filesystem::path file = folder_.file(relativePath);
    std::filesystem::create_directories(file.parent_path());
    audio::test_support::writeWav(file, SF_FORMAT_PCM_16, audio::kSampleRate, 1,
                                  audio::test_support::sine(frequency, kAmplitude, audio::kSampleRate, kSoundFrames));
}

void SoundDataRoot::writePack(const QString& packId) const {
    for (const QString& category : sound::kKeyCategories) {
        for (const QString& state : sound::kStates) {
            const QString name = category + u'_' + state;
            writeSound(QStringLiteral("assets/%1/%2.wav").arg(packId, name).toStdString(), frequencyFor(name));
        }
    }
    // A built-in pack's single keys sound as its letters do.
    for (const SoundPackPtr& pack : builtInPacks()) {
        if (pack->id != packId) continue;
        for (const QString& location : keySoundLocations(*pack)) writeSound("assets/" + location.toStdString(), kKeyHz);
    }
}

QSet<QString> keySoundLocations(const SoundPack& pack) {
    QSet<QString> locations;
    for (const KeySounds& key : pack.keySounds) {
        for (const std::optional<KeyClips>* clips : {&key.down, &key.up}) {
            for (const SoundClip& clip : clips->value_or(KeyClips())) locations.insert(pack.clipLocation(clip));
        }
    }
    return locations;
}

SoundPackPtr SoundDataRoot::customPack(const QMap<QString, std::optional<QString>>& sounds) const {
    auto pack = std::make_shared<SoundPack>();
    pack->id = QStringLiteral("custom-pack");
    pack->name = QStringLiteral("Custom Pack");
    pack->origin = SoundPackOrigin::custom;
    pack->directory = path() + QStringLiteral("/custom");
    pack->sounds = sounds;
    for (auto entry = sounds.cbegin(); entry != sounds.cend(); ++entry) {
        if (*entry) writeSound("custom/" + (*entry)->toStdString(), frequencyFor(entry.key()));
    }
    return pack;
}

std::optional<std::string> errorOf(QCoro::Task<> task) { return QCoro::waitFor(caught(std::move(task))); }

double rms(const std::vector<float>& mono) {
    if (mono.empty()) return 0.0;
    return std::sqrt(audio::test_support::energy(mono) / static_cast<double>(mono.size()));
}

double frequencyOf(const std::vector<float>& mono) {
    float highest = 0.0f;
    for (float sample : mono) highest = std::max(highest, std::abs(sample));
    const float threshold = 0.3f * highest;
    const auto loud = [threshold](float sample) { return std::abs(sample) > threshold; };
    const auto first = std::find_if(mono.begin(), mono.end(), loud);
    const auto last = std::find_if(mono.rbegin(), mono.rend(), loud).base();
    if (first >= last) return 0.0;

    double firstCrossing = -1.0;
    double lastCrossing = -1.0;
    int crossings = 0;
    for (auto it = first; it + 1 < last; ++it) {
        if (*it < 0.0f && *(it + 1) >= 0.0f) {
            const double at = static_cast<double>(it - mono.begin()) + *it / (*it - *(it + 1));
            if (firstCrossing < 0.0) firstCrossing = at;
            lastCrossing = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * audio::kSampleRate / (lastCrossing - firstCrossing);
}

}  // namespace tocko::test_support
