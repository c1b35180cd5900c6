// What one pack's sounds add up to once decoded, counted as the engine keeps them.

#include "audio/decoded_sound_budget.h"

#include <gtest/gtest.h>

#include <vector>

namespace tocko::audio {
namespace {

struct Part {
    const char* file;
    SoundRange range;
    std::int64_t frames;  // what the range covers at `rate`
    int rate;
};

struct BudgetCase {
    const char* name;
    std::vector<Part> parts;
    std::int64_t expectedFrames;
    bool withinLimit;
};

constexpr std::int64_t kMinute = 60 * kSampleRate;

TEST(DecodedSoundBudget, CountsEachDistinctPartOnceAtTheEngineRate) {
    const BudgetCase cases[] = {
        {"one part named by many keys", {{"a.wav", {0, 60000}, kMinute, kSampleRate},
                                         {"a.wav", {0, 60000}, kMinute, kSampleRate},
                                         {"a.wav", {0, 60000}, kMinute, kSampleRate}}, kMinute, true},
        // The engine keeps a file whole and the same frames named as a slice as two sounds.
        {"whole file and the same frames as a slice", {{"a.wav", {}, kMinute, kSampleRate},
                                                       {"a.wav", {0, 60000}, kMinute, kSampleRate}}, 2 * kMinute, true},
        {"the same times in two files", {{"a.wav", {0, 100}, 4410, kSampleRate},
                                         {"b.wav", {0, 100}, 4410, kSampleRate}}, 8820, true},
        {"8 kHz is counted as it will be held", {{"low.wav", {}, 8000, 8000}}, kSampleRate, true},
        {"96 kHz likewise", {{"high.wav", {}, 96000, 96000}}, kSampleRate, true},
        {"exactly two and a half minutes", {{"a.wav", {0, 60000}, kMinute, kSampleRate},
                                            {"a.wav", {1, 60001}, kMinute, kSampleRate},
                                            {"a.wav", {2, 30002}, kMinute / 2, kSampleRate}},
         kPackDecodedFrameLimit, true},
        {"one frame more", {{"a.wav", {0, 60000}, kMinute, kSampleRate},
                            {"a.wav", {1, 60001}, kMinute, kSampleRate},
                            {"a.wav", {2, 30003}, kMinute / 2 + 1, kSampleRate}},
         kPackDecodedFrameLimit + 1, false},
        // 0.15 ms apart: every part is a sound of its own.
        {"overlapping slices", [] {
             std::vector<Part> parts;
             for (int i = 0; i < 4; ++i) parts.push_back({"a.wav", {0.15 * i, 0.15 * i + 60000}, kMinute, kSampleRate});
             return parts;
         }(), 4 * kMinute, false},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedSoundBudget budget;
        bool within = true;
        for (const Part& part : c.parts) within = budget.add(part.file, part.range, {0, part.frames}, part.rate);
        EXPECT_EQ(budget.frames(), c.expectedFrames);
        EXPECT_EQ(within, c.withinLimit);
        EXPECT_EQ(budget.exceeded(), !c.withinLimit);
    }
}

TEST(DecodedSoundBudget, OncePastTheLimitItStaysPast) {
    DecodedSoundBudget budget;
    EXPECT_FALSE(budget.add("a.wav", {}, {0, kPackDecodedFrameLimit + 1}, kSampleRate));
    EXPECT_FALSE(budget.add("b.wav", {}, {0, 1}, kSampleRate)) << "a small part after the limit is still refused";
    EXPECT_FALSE(budget.add("a.wav", {}, {0, kPackDecodedFrameLimit + 1}, kSampleRate));
}

}  // namespace
}  // namespace tocko::audio
