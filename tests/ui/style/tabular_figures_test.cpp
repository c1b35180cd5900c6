// Tabular figures: every digit takes the same advance, so "11" and "00" put their glyphs at the
// same places, in the figures' typeface whose own digits are proportional.

#include "app/ui/style/tabular_figures.h"
#include "app/ui/style/theme.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace tocko::ui {
namespace {

// The middle of the ink between columns [from, to) of an image of drawn text.
double inkCentre(const QImage& image, int from, int to) {
    double sum = 0, weight = 0;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const double ink = qAlpha(image.pixel(x, y)) / 255.0;
            sum += ink * x;
            weight += ink;
        }
    }
    return weight > 0 ? sum / weight : -1;
}

QImage drawn(const QFont& font, const QString& text, int width) {
    QImage image(width, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    drawTabularText(painter, QRectF(0, 0, width, 80), text);
    return image;
}

TEST(TabularFigures, DigitsKeepTheirPlaces) {
    for (const QFont& font : {theme::figureFont(), theme::resultFigureFont()}) {
        SCOPED_TRACE(font.toString().toStdString());
        const QFontMetricsF metrics(font);
        // Without the cells the two strings would differ: the typeface's own digits are proportional.
        ASSERT_NE(metrics.horizontalAdvance(QStringLiteral("11")), metrics.horizontalAdvance(QStringLiteral("00")));
        EXPECT_EQ(tabularPositions(font, QStringLiteral("11")), tabularPositions(font, QStringLiteral("00")));
        EXPECT_EQ(tabularWidth(font, QStringLiteral("42")), tabularWidth(font, QStringLiteral("17")));
        // As drawn: a digit stays where it was when its neighbour changes.
        const QVector<qreal> cells = tabularPositions(font, QStringLiteral("00"));
        const int width = 200;
        const qreal left = (width - cells.back()) / 2.0;
        const int from = static_cast<int>(left + cells[1]);
        const int to = static_cast<int>(std::ceil(left + cells[2]));
        for (const auto& [before, after] : {std::pair{"10", "00"}, std::pair{"01", "11"}, std::pair{"90", "20"}}) {
            EXPECT_NEAR(inkCentre(drawn(font, QString::fromLatin1(before), width), from, to),
                        inkCentre(drawn(font, QString::fromLatin1(after), width), from, to), 0.5)
                << before << " to " << after;
        }
    }
}

}  // namespace
}  // namespace tocko::ui
