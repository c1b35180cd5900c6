#pragma once
// The user's "Audio latency" choice and how each one opens the output: the period SDL renders in
// and the latency asked of a sound server. A server's buffer of a single period (what SDL asks for
// by itself) is empty again by the time the next period has been mixed, so any delay underruns;
// asking for a little more than a period leaves the mix that margin. An output that underruns
// anyway is opened again at twice the period (stepUp), as far as the Safe choice and no further:
// Safe never opens again by itself.

#include <optional>
#include <string_view>

namespace tocko::audio {

enum class LatencyChoice { Lowest, Balanced, Safe };

inline constexpr LatencyChoice kDefaultLatencyChoice = LatencyChoice::Balanced;

struct OutputTiming {
    int periodFrames = 0;
    // Whole milliseconds, as a PulseAudio server takes the request (PULSE_LATENCY_MSEC); 0: one
    // period, SDL's own request.
    int serverLatencyMs = 0;

    bool operator==(const OutputTiming&) const = default;
};

// Periods of 2.9, 2.9 and 11.6 ms at 44100 Hz; the server holds 5, 9 and 24 ms. Balanced's 9 ms
// (three periods and a little) is what stays free of underruns on a busy machine; at 8 ms two
// processes keeping both cores of a 2-core machine busy made it underrun.
constexpr OutputTiming outputTiming(LatencyChoice choice) {
    switch (choice) {
    case LatencyChoice::Lowest: return {128, 5};
    case LatencyChoice::Balanced: return {128, 9};
    case LatencyChoice::Safe: return {512, 24};
    }
    return {128, 9};
}

// After underruns: twice the period and the server holding two of them (rounded up), or Safe's
// when that is as long; none from Safe's.
constexpr std::optional<OutputTiming> stepUp(OutputTiming timing) {
    const OutputTiming safe = outputTiming(LatencyChoice::Safe);
    if (timing.periodFrames >= safe.periodFrames) return std::nullopt;
    const int period = timing.periodFrames * 2;
    if (period >= safe.periodFrames) return safe;
    return OutputTiming{period, (2 * period * 1000 + 44099) / 44100};
}

// The settings document's text for each choice.
constexpr std::string_view latencyChoiceKey(LatencyChoice choice) {
    switch (choice) {
    case LatencyChoice::Lowest: return "lowest";
    case LatencyChoice::Balanced: return "balanced";
    case LatencyChoice::Safe: return "safe";
    }
    return "balanced";
}

constexpr std::optional<LatencyChoice> latencyChoiceFromKey(std::string_view key) {
    for (const LatencyChoice choice : {LatencyChoice::Lowest, LatencyChoice::Balanced, LatencyChoice::Safe})
        if (latencyChoiceKey(choice) == key) return choice;
    return std::nullopt;
}

}  // namespace tocko::audio
