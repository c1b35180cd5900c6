// The controls' arithmetic as tables: rails, the tone pad's grid and snapping, the texts assistive
// technology reads, and the badge's text colour.

#include "app/ui/widgets/control_geometry.h"
#include "app/ui/style/theme.h"

#include <gtest/gtest.h>

namespace tocko::ui {
namespace {

TEST(RailValue, VerticalCountsFromTheBottomAndClamps) {
    const struct {
        double y, height;
        std::optional<double> value;
    } cases[] = {
        {0, 200, 1.0},       // the top edge is full volume
        {200, 200, 0.0},     // the bottom edge is silence
        {50, 200, 0.75},     {150, 200, 0.25},
        {-40, 200, 1.0},     // dragged above the rail
        {260, 200, 0.0},     // dragged below it
        {10, 0, std::nullopt},  // a rail with no height reports nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verticalRailValue(c.y, c.height), c.value) << c.y << " of " << c.height;
    }
}

TEST(RailValue, HorizontalCountsFromTheLeftAndClamps) {
    const struct {
        double x, width, value;
    } cases[] = {{0, 300, 0.0}, {300, 300, 1.0}, {75, 300, 0.25}, {-5, 300, 0.0}, {400, 300, 1.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(horizontalRailValue(c.x, c.width), c.value) << c.x;
}

TEST(RailValue, AccessibilityStepsAreFivePercentWithinTheRange) {
    const struct {
        double value;
        int direction;
        double expected;
    } cases[] = {{0.55, 1, 0.60}, {0.55, -1, 0.50}, {0.98, 1, 1.0}, {0.02, -1, 0.0}, {1.0, 1, 1.0}, {0.0, -1, 0.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(steppedRailValue(c.value, c.direction), c.expected, 1e-12) << c.value << " " << c.direction;
    }
}

TEST(RailValue, PercentTextRoundsToWholeNumbers) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.55, "55 percent"}, {0.0, "0 percent"}, {1.0, "100 percent"}, {0.284, "28 percent"},
                 {0.286, "29 percent"}, {0.6049, "60 percent"}};
    for (const auto& c : cases) EXPECT_EQ(percentText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(TonePadGrid, LastColumnAndRowFollowTheSize) {
    const struct {
        double width, height, lastColumn, lastRow;
    } cases[] = {
        {300, 400, 270, 358},  // (300-18)/18 = 15.67 -> 15 columns; (400-24-34)/18 = 18.99 -> row 18
        {36, 58.01, 18, 34},   // the smallest pad: one column, one row
        {288, 292, 270, 250},  // W - 18 on a line: the last column is that line
        {300, 76, 270, 34},    // 76 - 24 = 52 is not below the second row: it is excluded
        {300, 76.01, 270, 52}, // just above: the second row fits
    };
    for (const auto& c : cases) {
        const ToneGrid grid = toneGrid(c.width, c.height);
        EXPECT_DOUBLE_EQ(grid.lastColumn, c.lastColumn) << c.width;
        EXPECT_DOUBLE_EQ(grid.lastRow, c.lastRow) << c.height;
    }
}

TEST(TonePadGrid, SnappingTakesTheNearestLineAndHalvesAwayFromTheFirst) {
    const struct {
        double v, first, last, expected;
    } cases[] = {
        {18, 18, 270, 18},    {26.9, 18, 270, 18},   {27, 18, 270, 36},  // k = 0.5 snaps up
        {27.1, 18, 270, 36},  {0, 18, 270, 18},      {500, 18, 270, 270}, {43, 34, 358, 52},  // half between rows
        {42.9, 34, 358, 34},  {10, 34, 358, 34},     // the captions' band snaps to the first row
        {269, 18, 270, 270},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(snapToGrid(c.v, c.first, c.last), c.expected) << c.v;
}

TEST(TonePadGrid, StoredValuesShowAtTheirNearestGridPoint) {
    // The defaults on a 300 x 400 pad: 0.72 * 300 = 216 (a column), 0.22 * 400 = 88 (between 88 and
    // 106: row 88).
    EXPECT_EQ(toneThumb(0.72, 0.22, 300, 400), QPointF(216, 88));
    EXPECT_EQ(toneThumb(0.0, 0.0, 300, 400), QPointF(18, 34));
    EXPECT_EQ(toneThumb(1.0, 1.0, 300, 400), QPointF(270, 358));
    EXPECT_EQ(snappedTonePoint(QPointF(-20, 399), 300, 400), QPointF(18, 358));
}

TEST(TonePadGrid, ValueTextReadsCrispAndBrilliant) {
    EXPECT_EQ(toneValueText(0.72, 0.22), QStringLiteral("72 percent crisp, 78 percent brilliant"));
    EXPECT_EQ(toneValueText(0.0, 1.0), QStringLiteral("0 percent crisp, 0 percent brilliant"));
    EXPECT_EQ(toneValueText(0.555, 0.444), QStringLiteral("56 percent crisp, 56 percent brilliant"));
}

TEST(BadgeColour, TextFollowsTheFillsLuminance) {
    const struct {
        QRgb fill;
        QRgb text;
        const char* what;
    } cases[] = {
        {0xFFFFFFFFu, theme::kInk, "white"},
        {0xFF1B2A4Au, theme::kWhite, "navy"},
        {theme::kAccent, theme::kWhite, "the accent (selected)"},
        {0xFFEAD9BDu, theme::kInk, "cream"},
        {0xFFB4B4B4u, theme::kInk, "grey at luminance 0.456"},
        {0xFFB2B2B2u, theme::kWhite, "grey at luminance 0.445"},
    };
    for (const auto& c : cases) EXPECT_EQ(badgeTextColor(c.fill), c.text) << c.what;
    EXPECT_NEAR(relativeLuminance(0xFFFFFFFFu), 1.0, 1e-12);
    EXPECT_NEAR(relativeLuminance(0xFF000000u), 0.0, 1e-12);
    // The linear part of the curve: 10/255 = 0.0392 is below 0.03928.
    EXPECT_NEAR(relativeLuminance(0xFF0A0A0Au), (10 / 255.0) / 12.92, 1e-12);
}

}  // namespace
}  // namespace tocko::ui
