// Synthesising every built-in recording (the categories', the board places' and the mouse's), as the
// build does, without the disk.

#include "tools/synth/recording_list.h"
#include "tools/synth/recording_synthesiser.h"

#include <benchmark/benchmark.h>

namespace {

void synthesiseAllRecordings(benchmark::State& state) {
    const auto assets = tocko::synth::deliveredRecordings();
    std::size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const auto& asset : assets) {
            const auto pcm = tocko::synth::synthesiseRecording(asset);
            samples += pcm.size();
            benchmark::DoNotOptimize(pcm.data());
        }
    }
    state.counters["recordings"] = static_cast<double>(assets.size());
    state.counters["audio_seconds"] = static_cast<double>(samples) / 44100.0;
    // CPU seconds for the whole set: the figure the build waits for.
    state.counters["seconds_per_set"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(synthesiseAllRecordings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
