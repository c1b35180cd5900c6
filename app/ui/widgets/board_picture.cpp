#include "app/ui/widgets/board_picture.h"

#include "app/recording/board_layout.h"
#include "app/ui/style/theme.h"

#include <QPainter>

namespace tocko::ui {

namespace {
constexpr double kBoardWidth = 15.0;  // key widths
constexpr int kRows = 5;
constexpr double kGap = 2.0;
}  // namespace

BoardPicture::BoardPicture(const QString& elementKey, QWidget* parent) : QWidget(parent) {
    setObjectName(elementKey);
    setAccessibleName(QStringLiteral("Keyboard"));
    setMinimumHeight(110);
}

void BoardPicture::show(const QString& current, const QSet<QString>& recorded, const QString& currentLabel) {
    if (current == current_ && recorded == recorded_) return;
    current_ = current;
    recorded_ = recorded;
    setAccessibleDescription(currentLabel.isEmpty() ? QString() : QStringLiteral("%1 is lit").arg(currentLabel));
    update();
}

void BoardPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = std::min(width() / kBoardWidth, height() / double(kRows));
    const double left = (width() - unit * kBoardWidth) / 2.0;
    painter.setPen(Qt::NoPen);
    for (const recording::BoardKey& key : recording::boardKeys()) {
        const QString name = QString::fromLatin1(key.name.data(), qsizetype(key.name.size()));
        const QRectF cap(left + key.x * unit + kGap / 2, key.row * unit + kGap / 2, key.width * unit - kGap, unit - kGap);
        QRgb ground = theme::kField;
        if (name == current_) ground = theme::kAccent;
        else if (recorded_.contains(name)) ground = theme::kTonal;
        painter.setBrush(QColor::fromRgba(ground));
        painter.drawRoundedRect(cap, 3, 3);
        if (name == current_) {
            painter.setPen(Qt::white);
            painter.setFont(theme::fontOf(int(unit * 0.45), QFont::Bold));
            painter.drawText(cap, Qt::AlignCenter, QString::fromLatin1(key.label.data(), qsizetype(key.label.size())));
            painter.setPen(Qt::NoPen);
        }
    }
}

}  // namespace tocko::ui
