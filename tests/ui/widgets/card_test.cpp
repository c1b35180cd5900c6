// The card keeps its ground as nine slices and stretches them: what it shows must be exactly the
// card drawn whole at that size, small cards, narrow ones and ones the size of the window alike.

#include "app/ui/widgets/card.h"
#include "app/ui/style/theme.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tocko::ui {
namespace {

QImage drawnWhole(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The same box as the card's: its 8-px shadow room, the shadow dropping below.
    theme::paintCard(painter, QRectF(QPointF(0, 0), size).adjusted(8, 6, -8, -12));
    return image;
}

QImage shown(Card& card) {
    QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(Card, ShowsTheWholeCardAtEverySize) {
    const QSize sizes[] = {
        {1232, 640},  // a section's card in the widest window
        {400, 300},   // stretched both ways
        {104, 104},   // exactly the slices' ground
        {105, 400},   // one column more than the ground, tall
        {90, 90},     // smaller than the ground both ways
        {600, 70},    // wide and lower than the ground
    };
    for (const QSize size : sizes) {
        Card card;
        card.resize(size);
        const QImage expected = drawnWhole(size);
        const QImage actual = shown(card);
        int differing = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) differing += actual.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << size.width() << " x " << size.height();
        // Shown twice: the second paint comes from the kept ground alone.
        EXPECT_EQ(shown(card), actual) << size.width() << " x " << size.height();
    }
}

}  // namespace
}  // namespace tocko::ui
