// One 512-frame block at full polyphony: 64 voices of the same short sound, pitched 0.96 to 1.04
// and placed left, centre and right, through the whole effect chain. rt_fraction is the time one
// block takes over the 11.61 ms it lasts. The same workload through OpenAL Soft's loopback device
// (looping sources, its EFX equaliser on an auxiliary send) gives rt_fraction_openal.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <benchmark/benchmark.h>

#include "audio/audio_engine.h"
#include "audio/effect_chain.h"

namespace {

using tocko::audio::AudioEngine;
using tocko::audio::Filter;
using tocko::audio::kSampleRate;

constexpr int kBlockFrames = 512;
constexpr int kVoices = 64;
constexpr double kBlockSeconds = double(kBlockFrames) / kSampleRate;

float pitchOf(int voice) { return 0.96f + 0.08f * float(voice) / (kVoices - 1); }
float panOf(int voice) { return float(voice % 3) - 1.0f; }

// A switch-like click: a decaying burst of noise over a low thump, a quarter of a second long.
std::vector<float> clickSound() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> mono(kSampleRate / 4);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float t = float(i) / kSampleRate;
        mono[i] = 0.5f * std::exp(-t * 40.0f) * noise(random) +
                  0.4f * std::exp(-t * 12.0f) * std::sin(2.0f * std::numbers::pi_v<float> * 180.0f * t);
    }
    return mono;
}

// Blocks per second of wall time become the inverted rate: seconds spent per second of audio.
benchmark::Counter realTimeFraction(const benchmark::State& state) {
    return benchmark::Counter(double(state.iterations()) * kBlockSeconds,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The chain as the sound engine sets it up for its default tone.
const struct {
    Filter filter;
    int number;
    float value;
} kDefaultTone[] = {{Filter::Equalizer, 1, 64},    {Filter::Equalizer, 2, 5},     {Filter::Equalizer, 3, 0.97f},
                    {Filter::Equalizer, 4, 0.92f}, {Filter::Equalizer, 5, 0.98f}, {Filter::Equalizer, 6, 2.17f},
                    {Filter::Equalizer, 7, 2.11f}, {Filter::BassBoost, 0, 0.18f}, {Filter::BassBoost, 1, 1.84f},
                    {Filter::Limiter, 1, -4},      {Filter::Limiter, 2, -1},      {Filter::Limiter, 5, 0.5f},
                    {Filter::Limiter, 4, 45}};

void tockoMix(benchmark::State& state) {
    AudioEngine engine("");
    engine.initOffline(kBlockFrames);
    engine.setMaxActiveVoiceCount(kVoices);
    for (Filter filter : {Filter::Equalizer, Filter::BassBoost, Filter::Limiter}) engine.activateFilter(filter);
    for (const auto& s : kDefaultTone) engine.setFilterParameter(s.filter, s.number, s.value);

    // Our voices do not loop: the click is laid end to end for 20 s, which keeps all 64 sounding
    // (a voice that runs out is started again) while reading the same samples a loop would.
    const std::vector<float> click = clickSound();
    tocko::audio::SoundData data;
    for (int repeat = 0; repeat < 80; ++repeat)
        for (float sample : click) data.samples.insert(data.samples.end(), {sample, sample});
    const auto sound = engine.addSound(std::move(data));
    // Staggered starts, so that voices that run out are replaced at different blocks.
    std::vector<float> block(2 * kBlockFrames);
    for (int voice = 0; voice < kVoices; ++voice) {
        engine.play(sound, 1.0f, panOf(voice), pitchOf(voice));
        engine.render(block.data(), 64);
    }

    int next = 0;
    for (auto _ : state) {
        for (int missing = kVoices - engine.activeVoiceCount(); missing > 0; --missing, ++next)
            engine.play(sound, 1.0f, panOf(next), pitchOf(next % kVoices));
        engine.render(block.data(), kBlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["rt_fraction"] = realTimeFraction(state);
    state.counters["active_voices"] = engine.activeVoiceCount();
}
BENCHMARK(tockoMix)->Unit(benchmark::kMicrosecond);

// The effect chain alone on one block of typing (the click, over and over), as it runs on every
// block while a sound plays.
void tockoChain(benchmark::State& state) {
    tocko::audio::EffectChain chain;
    for (Filter filter : {Filter::Equalizer, Filter::BassBoost, Filter::Limiter}) chain.activate(filter);
    for (const auto& s : kDefaultTone) chain.setParameter(s.filter, s.number, s.value);
    const std::vector<float> click = clickSound();
    std::vector<float> block(2 * kBlockFrames);
    std::size_t position = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBlockFrames; ++i, position = (position + 1) % click.size())
            block[2 * i] = block[2 * i + 1] = 0.3f * click[position];
        chain.process(block.data(), kBlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["rt_fraction"] = realTimeFraction(state);
}
BENCHMARK(tockoChain)->Unit(benchmark::kMicrosecond);

template <typename Function>
Function alFunction(const char* name) {
    auto function = reinterpret_cast<Function>(alGetProcAddress(name));
    if (!function) throw std::runtime_error(std::string("OpenAL lacks ") + name);
    return function;
}

void openalMix(benchmark::State& state) {
    const auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    const auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !renderSamples) {
        state.SkipWithError("OpenAL Soft has no loopback device");
        return;
    }
    ALCdevice* device = openLoopback(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kSampleRate, ALC_MONO_SOURCES, kVoices, ALC_MAX_AUXILIARY_SENDS, 1,
                                 0};
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        state.SkipWithError("OpenAL Soft loopback context failed");
        if (device) alcCloseDevice(device);
        return;
    }

    const auto genEffects = alFunction<LPALGENEFFECTS>("alGenEffects");
    const auto deleteEffects = alFunction<LPALDELETEEFFECTS>("alDeleteEffects");
    const auto effecti = alFunction<LPALEFFECTI>("alEffecti");
    const auto effectf = alFunction<LPALEFFECTF>("alEffectf");
    const auto genSlots = alFunction<LPALGENAUXILIARYEFFECTSLOTS>("alGenAuxiliaryEffectSlots");
    const auto deleteSlots = alFunction<LPALDELETEAUXILIARYEFFECTSLOTS>("alDeleteAuxiliaryEffectSlots");
    const auto sloti = alFunction<LPALAUXILIARYEFFECTSLOTI>("alAuxiliaryEffectSloti");
    ALuint effect = 0, slot = 0;
    genEffects(1, &effect);
    effecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EQUALIZER);
    effectf(effect, AL_EQUALIZER_LOW_GAIN, 0.97f);
    effectf(effect, AL_EQUALIZER_MID1_GAIN, 0.95f);
    effectf(effect, AL_EQUALIZER_MID2_GAIN, 2.17f);
    effectf(effect, AL_EQUALIZER_HIGH_GAIN, 2.11f);
    genSlots(1, &slot);
    sloti(slot, AL_EFFECTSLOT_EFFECT, ALint(effect));

    std::vector<std::int16_t> pcm;
    for (float sample : clickSound()) pcm.push_back(std::int16_t(std::lround(sample * 32767.0f)));
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(std::int16_t)), kSampleRate);
    std::vector<ALuint> sources(kVoices);
    alGenSources(kVoices, sources.data());
    for (int voice = 0; voice < kVoices; ++voice) {
        const ALuint source = sources[voice];
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, panOf(voice), 0.0f, -1.0f);
        alSourcef(source, AL_PITCH, pitchOf(voice));
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, ALint(slot), 0, AL_FILTER_NULL);
        alSourcei(source, AL_SAMPLE_OFFSET, ALint((voice * 173) % pcm.size()));
        alSourcePlay(source);
    }
    const bool ready = alGetError() == AL_NO_ERROR;

    std::vector<float> block(2 * kBlockFrames);
    if (ready) {
        for (auto _ : state) {
            renderSamples(device, block.data(), kBlockFrames);
            benchmark::DoNotOptimize(block.data());
        }
        state.counters["rt_fraction_openal"] = realTimeFraction(state);
    } else {
        state.SkipWithError("OpenAL Soft refused the set-up");
    }

    alDeleteSources(kVoices, sources.data());
    alDeleteBuffers(1, &buffer);
    deleteSlots(1, &slot);
    deleteEffects(1, &effect);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(openalMix)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
