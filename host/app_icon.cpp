#include "host/app_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace tocko::host {

namespace {
constexpr char kKeycapSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256">
  <rect x="16" y="24" width="224" height="216" rx="44" fill="#1235B8"/>
  <rect x="16" y="16" width="224" height="204" rx="44" fill="#2251FF"/>
  <rect x="48" y="40" width="160" height="140" rx="28" fill="#4A72FF"/>
  <path d="M96 84h64M128 84v64" stroke="#FFFFFF" stroke-width="20" stroke-linecap="round"/>
</svg>)";

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Draws the artwork whenever a size is asked for instead of keeping every size decoded: the
// desktop reads the large ones once (the window's icon) and the tray keeps its own small ones.
class KeycapIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        QSvgRenderer(QByteArray::fromRawData(kKeycapSvg, sizeof kKeycapSvg - 1)).render(painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        painter.end();
        if (mode == QIcon::Normal) return pixmap;
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int size : kSizes) sizes.append(QSize(size, size));
        return sizes;
    }

    QIconEngine* clone() const override { return new KeycapIconEngine; }
};

}  // namespace

QIcon applicationIcon() { return QIcon(new KeycapIconEngine); }

}  // namespace tocko::host
