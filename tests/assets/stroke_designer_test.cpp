// The board under the room: rendered dry, a press's decay is darker than its impact, because the
// higher a mode of keycap, plate or case, the faster it dies. The alpha key shows the board alone;
// the long keys' stabiliser rattle strikes again during the decay.

#include "tools/synth/stroke_designer.h"
#include "tools/synth/stroke_renderer.h"
#include "tools/synth_report/recording_analysis.h"

#include <gtest/gtest.h>

namespace tocko::synth {
namespace {

TEST(StrokeDesignerTest, HigherModesDieFirst) {
    for (const SoundPackPtr& pack : builtInPacks()) {
        SCOPED_TRACE(pack->id.toStdString());
        StrokeRecipe recipe = designKeyStroke(SwitchCharacter::fromPack(*pack), categoryPlace(sound::kAlpha), sound::kDown);
        recipe.room = {};
        const RecordingMeasures dry = measureSamples(renderStroke(recipe, 0.1), static_cast<int>(kSampleRate));
        ASSERT_GT(dry.decayCentroidHz, 0.0);
        EXPECT_LT(dry.decayCentroidHz, 0.7 * dry.impactCentroidHz);
    }
}

TEST(StrokeDesignerTest, PackWithoutAVoiceIsRefused) {
    SoundPack custom;
    custom.id = QStringLiteral("my-own-board");
    EXPECT_THROW(SwitchCharacter::fromPack(custom), std::invalid_argument);
}

}  // namespace
}  // namespace tocko::synth
