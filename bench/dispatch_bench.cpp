// dispatch_ns: the cost of handling one decoded key event (presses and releases of the four
// categories, defaults for every setting) up to the voice command queued for the mixer, and
// allocations_per_event: the heap allocations made meanwhile. The default pack's delivered
// recordings are preloaded and the engine renders offline, so nothing waits for a device.

#include "app/sound/asset_root.h"
#include "app/sound/host_event_dispatch.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>
#include "channel/window_protocol.h"

// Every allocation of this program is counted; the key path's share is read around the events.
namespace {
std::atomic<std::int64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

const std::string kKeyboardEventName{tocko::channel::window::kKeyboardEvent};

using tocko::HostEventDispatch;
using tocko::TockoSoundEngine;
using tocko::channel::Map;
using tocko::channel::MethodCall;

constexpr int kEventsPerBatch = 16;  // then one block is mixed, so voices and commands never pile up

QCoro::Task<bool> preloaded(TockoSoundEngine& engine, tocko::SoundPackPtr pack) {
    try {
        co_await engine.preloadPack(std::move(pack));
    } catch (const std::exception&) {
        co_return false;
    }
    co_return true;
}

void dispatchKeyEvent(benchmark::State& state) {
    const HostEventDispatch::LiveValues live;
    // The delivered recordings of the default pack (TOCKO_DATA_DIR, as bench/run.sh sets it), its
    // keys' own sounds included.
    TockoSoundEngine engine(tocko::assetDataRoot(), TockoSoundEngine::Output::Offline);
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
    std::int64_t allocated = 0;
    for (auto _ : state) {
        const std::int64_t allocatedBefore = allocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        for (const MethodCall& event : events) benchmark::DoNotOptimize(dispatch.handleWindowsEvent(event));
        const auto end = std::chrono::steady_clock::now();
        allocated += allocations.load(std::memory_order_relaxed) - allocatedBefore;
        const double ns = std::chrono::duration<double, std::nano>(end - start).count();
        state.SetIterationTime(ns * 1e-9);
        totalNs += ns;
        handled += static_cast<std::int64_t>(events.size());
        engine.audio().render(block.data(), 512);
    }
    state.counters["dispatch_ns"] = handled ? totalNs / double(handled) : 0.0;
    state.counters["allocations_per_event"] = handled ? double(allocated) / double(handled) : 0.0;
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
