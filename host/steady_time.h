#pragma once
// Steady-clock nanoseconds: the time base shared by capture records, the audio engine's mix
// stamps and the latency probe.

#include <chrono>
#include <cstdint>

namespace tocko::host {

inline std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace tocko::host
