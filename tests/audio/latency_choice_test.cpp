// Each "Audio latency" choice's timing, the steps an underrunning output takes, and the settings
// document's keys.

#include <gtest/gtest.h>

#include "audio/latency_choice.h"

namespace tocko::audio {
namespace {

TEST(LatencyChoice, UnderrunsStepUpByDoublingAsFarAsSafeAndNoFurther) {
    struct Case {
        OutputTiming from;
        std::optional<OutputTiming> to;
    };
    const Case cases[] = {
        {outputTiming(LatencyChoice::Lowest), OutputTiming{256, 12}},
        {outputTiming(LatencyChoice::Balanced), OutputTiming{256, 12}},
        {{256, 12}, outputTiming(LatencyChoice::Safe)},
        {outputTiming(LatencyChoice::Safe), std::nullopt},
        {{1024, 0}, std::nullopt},  // longer than Safe already (an override): stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepUp(c.from), c.to) << c.from.periodFrames << "/" << c.from.serverLatencyMs;
    }
    // Every choice asks the server for more than one period: a single one leaves no margin.
    for (const LatencyChoice choice : {LatencyChoice::Lowest, LatencyChoice::Balanced, LatencyChoice::Safe}) {
        const OutputTiming timing = outputTiming(choice);
        EXPECT_GT(timing.serverLatencyMs * 44100, timing.periodFrames * 1000) << latencyChoiceKey(choice);
    }
}

TEST(LatencyChoice, KeysReadBackAndUnknownOnesAreRefused) {
    for (const LatencyChoice choice : {LatencyChoice::Lowest, LatencyChoice::Balanced, LatencyChoice::Safe})
        EXPECT_EQ(latencyChoiceFromKey(latencyChoiceKey(choice)), choice);
    EXPECT_EQ(latencyChoiceFromKey("Balanced"), std::nullopt);
    EXPECT_EQ(latencyChoiceFromKey(""), std::nullopt);
}

}  // namespace
}  // namespace tocko::audio
