// dispatch_ns: the cost of handling one decoded key event (presses and releases of the four
// categories, defaults for every setting) up to the voice command queued for the mixer. The pack
// is preloaded and the engine renders offline, so nothing waits for a device.

#include "app/sound/host_event_dispatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <array>
#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>
#include "channel/window_protocol.h"

namespace {

const std::string kKeyboardEventName{tocko::channel::window::kKeyboardEvent};

using tocko::HostEventDispatch;
using tocko::TockoSoundEngine;
using tocko::channel::Map;
using tocko::channel::MethodCall;

constexpr int kEventsPerBatch = 16;  // then one block is mixed, so voices and commands never pile up

void writeClick(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    std::vector<float> mono(tocko::audio::kSampleRate / 10);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const double t = double(i) / tocko::audio::kSampleRate;
        mono[i] = float(0.3 * std::exp(-t * 40.0) * std::sin(2.0 * std::numbers::pi * 900.0 * t));
    }
    SF_INFO info{};
    info.samplerate = tocko::audio::kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error(sf_strerror(nullptr));
    sf_writef_float(file, mono.data(), static_cast<sf_count_t>(mono.size()));
    sf_close(file);
}

QCoro::Task<bool> preloaded(TockoSoundEngine& engine, tocko::SoundPackPtr pack) {
    try {
        co_await engine.preloadPack(std::move(pack));
    } catch (const std::exception&) {
        co_return false;
    }
    co_return true;
}

void dispatchKeyEvent(benchmark::State& state) {
    QTemporaryDir root;
    const HostEventDispatch::LiveValues live;
    const QString assets = root.path() + QStringLiteral("/assets/");
    QDir(root.path()).mkpath(QStringLiteral("assets/") + live.pack->assetFolder);
    for (const QString& category : tocko::sound::kKeyCategories) {
        for (const QString& soundState : tocko::sound::kStates) {
            writeClick(assets + *live.pack->soundPath(category, soundState));
        }
    }
    for (const QString& soundState : tocko::sound::kStates) writeClick(assets + tocko::sharedMouseAsset(soundState));
    // The pack's single keys have recordings of their own, which its preload loads too.
    for (const tocko::KeySounds& key : live.pack->keySounds) {
        for (const std::optional<tocko::KeyClips>* clips : {&key.down, &key.up}) {
            for (const tocko::SoundClip& clip : clips->value_or(tocko::KeyClips())) {
                writeClick(assets + live.pack->clipLocation(clip));
            }
        }
    }

    TockoSoundEngine engine(root.path(), TockoSoundEngine::Output::Offline);
    if (!QCoro::waitFor(preloaded(engine, live.pack))) {
        state.SkipWithError("the pack did not load");
        return;
    }
    HostEventDispatch dispatch(engine);
    dispatch.follow(live);

    std::vector<MethodCall> events;
    const std::array<double, 3> pans = {-0.45, 0.0, 0.45};
    for (int i = 0; i < kEventsPerBatch / 2; ++i) {
        const std::string category = tocko::sound::kKeyCategories[i % 4].toStdString();
        for (const bool down : {true, false}) {
            events.push_back({kKeyboardEventName, Map{{"category", category}, {"down", down}, {"pan", pans[i % 3]}}});
        }
    }

    std::vector<float> block(2 * 512);
    double totalNs = 0.0;
    std::int64_t handled = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const MethodCall& event : events) benchmark::DoNotOptimize(dispatch.handleWindowsEvent(event));
        const auto end = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(end - start).count();
        state.SetIterationTime(ns * 1e-9);
        totalNs += ns;
        handled += static_cast<std::int64_t>(events.size());
        engine.audio().render(block.data(), 512);
    }
    state.counters["dispatch_ns"] = handled ? totalNs / double(handled) : 0.0;
}
BENCHMARK(dispatchKeyEvent)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
