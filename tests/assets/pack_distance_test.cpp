// The distance between packs counts noticeable steps, whichever measure differs.

#include "tools/synth_report/pack_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tocko::synth {
namespace {

RecordingMeasures typical() {
    RecordingMeasures m;
    m.durationMs = 60.0;
    m.peakDbfs = -2.5;
    m.centroidHz = 3000.0;
    m.impactCentroidHz = 4000.0;
    m.impactAbove6kHzDb = -15.0;
    m.decayTonalityDb = 30.0;
    return m;
}

TEST(PackDistanceTest, CountsNoticeableStepsOverEveryRecording) {
    const std::vector<RecordingMeasures> pack(8, typical());
    EXPECT_DOUBLE_EQ(packDistance(pack, pack), 0.0);

    struct Case {
        const char* name;
        std::function<void(RecordingMeasures&)> change;
        double steps;
    };
    const std::vector<Case> cases = {
        {"impact 0.15 octave higher", [](RecordingMeasures& m) { m.impactCentroidHz *= std::exp2(0.15); }, 1.0},
        {"whole sound 0.3 octave lower", [](RecordingMeasures& m) { m.centroidHz /= std::exp2(0.3); }, 2.0},
        {"3 dB more above 6 kHz", [](RecordingMeasures& m) { m.impactAbove6kHzDb += 3.0; }, 1.0},
        {"12 dB more tonal", [](RecordingMeasures& m) { m.decayTonalityDb += 12.0; }, 2.0},
        {"0.2 octave longer", [](RecordingMeasures& m) { m.durationMs *= std::exp2(0.2); }, 1.0},
        {"1.5 dB quieter", [](RecordingMeasures& m) { m.peakDbfs -= 1.5; }, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordingMeasures> other = pack;
        for (RecordingMeasures& m : other) c.change(m);
        EXPECT_NEAR(packDistance(pack, other), c.steps, 1e-9);
        EXPECT_NEAR(packDistance(other, pack), c.steps, 1e-9);
    }

    // One recording of eight apart by two steps: the root mean square over the recordings.
    std::vector<RecordingMeasures> oneApart = pack;
    oneApart[3].peakDbfs -= 3.0;
    EXPECT_NEAR(packDistance(pack, oneApart), std::sqrt(4.0 / 8.0), 1e-9);
}

// Three places whose presses lie 0, 1 and 3 steps of peak level from the first.
TEST(PackDistanceTest, KeySpreadComparesEveryTwoPlaces) {
    const auto place = [](double quieterDb) {
        RecordingMeasures m = typical();
        m.peakDbfs -= quieterDb;
        return std::vector<RecordingMeasures>{m};
    };
    const KeySpread spread = keySpread({place(0.0), place(1.5), place(4.5)});
    EXPECT_NEAR(spread.smallest, 1.0, 1e-9);
    EXPECT_NEAR(spread.median, 2.0, 1e-9);
    EXPECT_NEAR(spread.largest, 3.0, 1e-9);
    EXPECT_THROW(keySpread({place(0.0)}), std::invalid_argument);
}

TEST(PackDistanceTest, PacksMustBeComparedOnTheSameRecordings) {
    const std::vector<RecordingMeasures> eight(8, typical());
    const std::vector<RecordingMeasures> seven(7, typical());
    EXPECT_THROW(packDistance(eight, seven), std::invalid_argument);
    EXPECT_THROW(packDistance({}, {}), std::invalid_argument);
}

}  // namespace
}  // namespace tocko::synth
