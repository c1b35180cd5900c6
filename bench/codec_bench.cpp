// What one key press costs on the window channel: the codec alone, and the whole road from the
// host's send to the application's handler (delivery through a plain queue, no event loop).

#include "channel/method_channel.h"
#include "channel/standard_codec.h"
#include "channel/window_protocol.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>

namespace {

using namespace tocko::channel;

const Value& keyboardEvent() {
    static const Value event(Map{{"category", "alpha"}, {"down", true}, {"pan", -0.45}});
    return event;
}

// Reports the mean time of one iteration in nanoseconds under `name`.
void reportNanoseconds(benchmark::State& state, const char* name) {
    state.counters[name] =
        benchmark::Counter(1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_KeyboardEventRoundTrip(benchmark::State& state) {
    const MethodCall call{std::string(window::kKeyboardEvent), keyboardEvent()};
    for (auto _ : state) {
        const Bytes bytes = encodeMethodCall(call);
        MethodCall decoded = decodeMethodCall(bytes);
        benchmark::DoNotOptimize(decoded);
    }
    reportNanoseconds(state, "codec_roundtrip_ns");
}
BENCHMARK(BM_KeyboardEventRoundTrip);

void BM_KeyboardEventThroughChannel(benchmark::State& state) {
    std::deque<std::function<void()>> tasks;
    const Poster poster = [&tasks](std::function<void()> task) { tasks.push_back(std::move(task)); };
    MessengerPair pair(poster, poster);
    MethodChannel host(pair.host(), window::kChannelName);
    MethodChannel app(pair.app(), window::kChannelName);
    int handled = 0;
    app.setMethodCallHandler([&handled](const MethodCall& event, MethodReply reply) {
        handled += event.argument.find("down")->isTrue();
        reply.success();
    });
    for (auto _ : state) {
        host.invokeMethod(window::kKeyboardEvent, keyboardEvent());
        while (!tasks.empty()) {
            auto task = std::move(tasks.front());
            tasks.pop_front();
            task();
        }
    }
    benchmark::DoNotOptimize(handled);
    reportNanoseconds(state, "channel_event_ns");
}
BENCHMARK(BM_KeyboardEventThroughChannel);

}  // namespace

BENCHMARK_MAIN();
