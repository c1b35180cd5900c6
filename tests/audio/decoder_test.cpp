#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <random>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "audio/audio_engine.h"
#include "audio/signal_measures.h"
#include "audio/wav_fixture.h"

namespace tocko::audio {
namespace {

using namespace test_support;

struct DecodeCase {
    const char* name;
    int subformat;
    int rate;
    int channels;
    float tolerance;  // of the decoded amplitude, from the format's resolution and the resampling
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

// Channel 0 carries a 441 Hz sine at 0.5, channel 1 (when there is one) a 441 Hz sine at 0.25, the
// others silence. Length: 0.25 s at the file's rate.
TEST_P(DecodeTable, ConvertsToStereoAtTheEngineRate) {
    const DecodeCase& c = GetParam();
    TempFolder folder;
    const auto path = folder.file("sound.wav");
    const int frames = c.rate / 4;
    std::vector<std::vector<float>> channels(c.channels, std::vector<float>(frames, 0.0f));
    channels[0] = sine(441.0, 0.5, c.rate, frames);
    if (c.channels > 1) channels[1] = sine(441.0, 0.25, c.rate, frames);
    writeWav(path, c.subformat, c.rate, c.channels, interleave(channels));

    const SoundData sound = AudioEngine::decodeFile(path.string());

    EXPECT_NEAR(sound.frames(), kSampleRate / 4, 1);
    // Steady-state amplitudes, away from the resampler's edges.
    const auto left = channel(sound.samples, kLeft);
    const auto right = channel(sound.samples, kRight);
    const auto middle = [](const std::vector<float>& mono) {
        return std::vector<float>(mono.begin() + 1000, mono.end() - 1000);
    };
    const auto amplitude = [&](const std::vector<float>& mono) {
        return std::sqrt(2.0 * energy(middle(mono)) / double(middle(mono).size()));
    };
    double expectedLeft = 0.5, expectedRight = 0.25;
    if (c.channels == 1) expectedRight = 0.5;
    if (c.channels == 6) expectedLeft /= 1.0 + 2 * 0.7071, expectedRight /= 1.0 + 2 * 0.7071;
    EXPECT_NEAR(amplitude(left), expectedLeft, c.tolerance);
    EXPECT_NEAR(amplitude(right), expectedRight, c.tolerance);
    // The pitch survives the rate conversion: the energy sits at 441 Hz, not beside it.
    EXPECT_GT(powerAt(middle(left), 441.0), 100.0 * powerAt(middle(left), 600.0));
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeTable,
                         ::testing::Values(DecodeCase{"unsigned8bit", SF_FORMAT_PCM_U8, 44100, 2, 0.01f},
                                           DecodeCase{"pcm16", SF_FORMAT_PCM_16, 44100, 2, 0.001f},
                                           DecodeCase{"pcm24", SF_FORMAT_PCM_24, 44100, 2, 0.001f},
                                           DecodeCase{"pcm32", SF_FORMAT_PCM_32, 44100, 2, 0.001f},
                                           DecodeCase{"float", SF_FORMAT_FLOAT, 44100, 2, 0.001f},
                                           DecodeCase{"rate48k", SF_FORMAT_PCM_16, 48000, 2, 0.005f},
                                           DecodeCase{"rate22k", SF_FORMAT_PCM_16, 22050, 2, 0.005f},
                                           DecodeCase{"rate96k", SF_FORMAT_FLOAT, 96000, 2, 0.005f},
                                           DecodeCase{"mono", SF_FORMAT_PCM_16, 44100, 1, 0.001f},
                                           DecodeCase{"sixChannels", SF_FORMAT_PCM_24, 48000, 6, 0.005f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Decoder, SurroundCentreGoesToBothSidesAndLfeIsDropped) {
    TempFolder folder;
    const auto path = folder.file("surround.wav");
    const int frames = 4410;
    std::vector<std::vector<float>> channels(6, std::vector<float>(frames, 0.0f));
    channels[2] = std::vector<float>(frames, 0.6f);  // centre
    channels[3] = std::vector<float>(frames, 0.9f);  // LFE
    writeWav(path, SF_FORMAT_FLOAT, kSampleRate, 6, interleave(channels));

    const SoundData sound = AudioEngine::decodeFile(path.string());

    const float expected = 0.6f * 0.7071f / (1.0f + 2 * 0.7071f);
    EXPECT_NEAR(sound.samples[2000], expected, 1e-4);
    EXPECT_NEAR(sound.samples[2001], expected, 1e-4);
}

TEST(Decoder, NonFiniteFloatSamplesPlayAsSilence) {
    TempFolder folder;
    const auto path = folder.file("nan.wav");
    std::vector<float> mono(2000, 0.5f);
    mono[100] = std::nanf("");
    mono[200] = INFINITY;
    writeWav(path, SF_FORMAT_FLOAT, kSampleRate, 1, mono);
    AudioEngine engine("");
    engine.initOffline(512);
    engine.activateFilter(Filter::Equalizer);
    engine.activateFilter(Filter::Limiter);

    engine.play(engine.loadFile(path.string()), 1.0f, 0.0f);
    const auto out = renderFrames(engine, 4096);

    for (float sample : out) ASSERT_TRUE(std::isfinite(sample));
    EXPECT_GT(peak(out), 0.3f);
}

// Loaders prepare long sounds on a worker and only register them on the owning thread: the sound
// must play exactly as one added in one step, non-finite samples silenced alike.
TEST(Decoder, SoundPreparedOnAWorkerPlaysAsOneAddedDirectly) {
    TempFolder folder;
    const auto path = folder.file("prepared.wav");
    std::vector<float> mono(3000);
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.6f * std::sin(float(i) * 0.05f);
    mono[300] = std::nanf("");
    writeWav(path, SF_FORMAT_FLOAT, kSampleRate, 1, mono);
    const auto render = [](AudioEngine& engine, SoundHandle sound) {
        engine.play(sound, 1.0f, 0.3f);
        return renderFrames(engine, 4096);
    };

    AudioEngine direct("");
    direct.initOffline(512);
    const auto expected = render(direct, direct.loadFile(path.string()));
    AudioEngine prepared("");
    prepared.initOffline(512);
    auto worker = std::async(std::launch::async,
                             [&] { return AudioEngine::prepareSound(AudioEngine::decodeFile(path.string())); });
    const auto out = render(prepared, prepared.addSound(worker.get()));

    EXPECT_EQ(out, expected);
    EXPECT_GT(peak(out), 0.3f);
}

// Keeps the first `bytes` bytes of a valid WAV.
void cutWav(const std::filesystem::path& from, const std::filesystem::path& to, std::size_t bytes) {
    std::ifstream in(from, std::ios::binary);
    std::vector<char> data(bytes);
    in.read(data.data(), static_cast<std::streamsize>(bytes));
    std::ofstream(to, std::ios::binary).write(data.data(), in.gcount());
}

TEST(Decoder, BadFilesGiveAudioErrorWithTheFileName) {
    TempFolder folder;
    const auto valid = folder.file("valid.wav");
    writeWav(valid, SF_FORMAT_PCM_16, kSampleRate, 2, interleave({sine(441, 0.5, kSampleRate, 4410),
                                                                 sine(441, 0.5, kSampleRate, 4410)}));
    const auto garbage = folder.file("garbage.wav");
    std::ofstream(garbage, std::ios::binary) << "RIFF\x10\0\0\0WAVEfmt this is not audio at all";
    const auto empty = folder.file("empty.wav");
    std::ofstream{empty};
    const auto headerOnly = folder.file("header_only.wav");
    cutWav(valid, headerOnly, 20);
    const auto noFrames = folder.file("no_frames.wav");
    writeWav(noFrames, SF_FORMAT_PCM_16, kSampleRate, 2, {});

    for (const auto& path : {garbage, empty, headerOnly, noFrames, folder.file("missing.wav")}) {
        SCOPED_TRACE(path.filename().string());
        try {
            AudioEngine::decodeFile(path.string());
            ADD_FAILURE() << "decoded a bad file";
        } catch (const AudioError& error) {
            EXPECT_NE(std::string(error.what()).find(path.filename().string()), std::string::npos) << error.what();
        }
    }
}

TEST(Decoder, FileCutInsideItsDataDecodesTheFramesThatArePresent) {
    TempFolder folder;
    const auto valid = folder.file("valid.wav");
    writeWav(valid, SF_FORMAT_PCM_16, kSampleRate, 2, interleave({std::vector<float>(4410, 0.5f),
                                                                 std::vector<float>(4410, 0.5f)}));
    const auto cut = folder.file("cut.wav");
    cutWav(valid, cut, 44 + 4 * 1000 + 3);  // a canonical header, 1000 frames and a partial one

    const SoundData sound = AudioEngine::decodeFile(cut.string());

    EXPECT_EQ(sound.frames(), 1000);
    EXPECT_NEAR(sound.samples.back(), 0.5f, 1e-3);
}

// A damaged pack file must never take the program down: every mutation of a valid file's header
// either decodes to usable stereo or is refused with AudioError.
TEST(Decoder, DamagedHeadersDecodeOrAreRefused) {
    TempFolder folder;
    const auto valid = folder.file("valid.wav");
    writeWav(valid, SF_FORMAT_PCM_24, 48000, 6, std::vector<float>(6 * 2000, 0.25f));
    std::ifstream in(valid, std::ios::binary);
    const std::vector<char> original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> headerByte(0, 80);
    std::uniform_int_distribution<int> anyValue(0, 255);
    const auto damaged = folder.file("damaged.wav");
    for (int attempt = 0; attempt < 300; ++attempt) {
        std::vector<char> bytes = original;
        for (int flip = 0; flip < 1 + attempt % 4; ++flip) bytes[headerByte(random)] = static_cast<char>(anyValue(random));
        std::ofstream(damaged, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        try {
            const SoundData sound = AudioEngine::decodeFile(damaged.string());
            ASSERT_EQ(sound.samples.size() % 2, 0u) << attempt;
            ASSERT_GT(sound.frames(), 0) << attempt;
        } catch (const AudioError&) {
        }
    }
}

TEST(Decoder, LoadAssetRefusesKeysOutsideTheDataRoot) {
    TempFolder folder;
    AudioEngine engine(folder.file("data").string());
    for (const char* key : {"../secret.wav", "assets/../../x.wav", "/etc/passwd", "", "assets\\..\\x.wav"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(engine.loadAsset(key), AudioError);
    }
}

TEST(Decoder, LoadAssetReadsBelowTheDataRoot) {
    TempFolder folder;
    std::filesystem::create_directories(folder.file("data/assets/pack"));
    writeWav(folder.file("data/assets/pack/alpha_down.wav"), SF_FORMAT_PCM_16, kSampleRate, 1,
             std::vector<float>(441, 0.25f));
    AudioEngine engine(folder.file("data").string());
    engine.initOffline(512);

    const SoundHandle sound = engine.loadAsset("assets/pack/alpha_down.wav");

    EXPECT_NE(sound, 0u);
    EXPECT_NE(engine.play(sound, 1.0f, 0.0f), 0u);
    EXPECT_NEAR(peak(renderFrames(engine, 512)), 0.25f * 0.7071f, 1e-3);
}

}  // namespace
}  // namespace tocko::audio
