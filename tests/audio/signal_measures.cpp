#include "audio/signal_measures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <thread>

namespace tocko::audio::test_support {

std::vector<float> renderFrames(AudioEngine& engine, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    for (int done = 0; done < frames; done += engine.bufferFrames())
        engine.render(out.data() + 2 * done, std::min(engine.bufferFrames(), frames - done));
    return out;
}

std::vector<float> channel(const std::vector<float>& interleaved, Side side) {
    std::vector<float> mono(interleaved.size() / 2);
    for (std::size_t frame = 0; frame < mono.size(); ++frame) mono[frame] = interleaved[2 * frame + side];
    return mono;
}

double energy(const std::vector<float>& mono) {
    double sum = 0.0;
    for (float sample : mono) sum += double(sample) * sample;
    return sum;
}

float peak(const std::vector<float>& interleaved) {
    float highest = 0.0f;
    for (float sample : interleaved) highest = std::max(highest, std::abs(sample));
    return highest;
}

double powerAt(const std::vector<float>& mono, double frequency) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / kSampleRate);
    double previous = 0.0, beforePrevious = 0.0;
    for (float sample : mono) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

long firstFrameAbove(const std::vector<float>& interleaved, float threshold) {
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        if (std::abs(interleaved[i]) > threshold) return static_cast<long>(i / 2);
    return -1;
}

long soundingFrames(const std::vector<float>& interleaved, float threshold) {
    const long first = firstFrameAbove(interleaved, threshold);
    if (first < 0) return 0;
    long last = first;
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        if (std::abs(interleaved[i]) > threshold) last = static_cast<long>(i / 2);
    return last - first + 1;
}

std::vector<float> diskOutput(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<float> samples(bytes.size() / sizeof(float) / 2 * 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

long diskFrames(const std::string& path) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<long>(bytes / (2 * sizeof(float)));
}

bool waitForDiskFrames(const std::string& path, long frames, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (diskFrames(path) < frames) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace tocko::audio::test_support
