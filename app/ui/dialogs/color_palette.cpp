#include "app/ui/dialogs/color_palette.h"

#include "app/settings/tocko_profile.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/focus_visibility.h"

#include <QPainter>

namespace tocko::ui {
namespace {
constexpr int kCell = 40;  // a circle of 32 with room for its ring
constexpr int kCircle = 32;
constexpr int kGap = theme::kSpace2;

int columnsFor(int width) { return std::max(1, (width + kGap) / (kCell + kGap)); }
}  // namespace

ColorSwatch::ColorSwatch(const QString& key, std::uint32_t color, QWidget* parent)
    : ControlButton(parent), color_(color) {
    setObjectName(key);
    const QString name = QStringLiteral("Color ") + QColor::fromRgba(color).name().toUpper();
    setToolTip(name);
    setAccessibleName(name);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kCell, kCell);
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = (kCell - kCircle) / 2.0;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(QColor::fromRgba(theme::kLine), 1));
    painter.setBrush(QColor::fromRgba(color_));
    painter.drawEllipse(circle);
    if (FocusVisibility::shown(*this)) paintFocusRing(painter, circle.adjusted(-3, -3, 3, 3), kCircle / 2.0 + 3);
}

ColorPalette::ColorPalette(const QString& keyPrefix, std::uint32_t current, QWidget* parent)
    : QWidget(parent), chosen_(current), ring_(this, theme::kSwatchRing, [this](double) { update(); }) {
    for (const std::uint32_t color : kProfilePalette) {
        auto* swatch = new ColorSwatch(keyPrefix + QString::number(color), color, this);
        const int index = static_cast<int>(swatches_.size());
        connect(swatch, &QAbstractButton::clicked, this, [this, index] { choose(index); });
        swatches_.append(swatch);
    }
    ring_.jumpTo(1.0);
    from_ = ringed();
    for (ColorSwatch* swatch : swatches_) swatch->setChecked(swatch->color() == chosen_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int ColorPalette::ringed() const {
    for (int i = 0; i < swatches_.size(); ++i)
        if (swatches_[i]->color() == chosen_) return i;
    return -1;
}

int ColorPalette::heightForWidth(int width) const {
    const int columns = columnsFor(width);
    const int rows = (static_cast<int>(swatches_.size()) + columns - 1) / columns;
    return rows * kCell + (rows - 1) * kGap;
}

void ColorPalette::choose(int index) {
    const int previous = ringed();
    chosen_ = swatches_[index]->color();
    for (ColorSwatch* swatch : swatches_) swatch->setChecked(swatch == swatches_[index]);
    // A ring that appears for the first time grows in place rather than gliding from nowhere.
    from_ = previous >= 0 ? previous : index;
    ring_.jumpTo(0.0);
    ring_.start(1.0);
    emit chosenChanged(chosen_);
}

QPointF ColorPalette::centreOf(int index) const { return QRectF(swatches_[index]->geometry()).center(); }

void ColorPalette::resizeEvent(QResizeEvent*) {
    const int columns = columnsFor(width());
    for (int i = 0; i < swatches_.size(); ++i)
        swatches_[i]->move((i % columns) * (kCell + kGap), (i / columns) * (kCell + kGap));
    if (height() != heightForWidth(width())) setFixedHeight(heightForWidth(width()));
}

void ColorPalette::paintEvent(QPaintEvent*) {
    const int to = ringed();
    if (to < 0) return;
    const QPointF start = centreOf(from_ >= 0 ? from_ : to);
    const QPointF end = centreOf(to);
    const double t = ring_.value();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(theme::kInk), 2));
    painter.setBrush(Qt::NoBrush);
    const QPointF centre = start + (end - start) * t;
    painter.drawEllipse(centre, kCell / 2.0 - 1, kCell / 2.0 - 1);
}

}  // namespace tocko::ui
