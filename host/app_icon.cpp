#include "host/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace tocko::host {

namespace {
constexpr char kKeycapSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256">
  <rect x="16" y="24" width="224" height="216" rx="44" fill="#1235B8"/>
  <rect x="16" y="16" width="224" height="204" rx="44" fill="#2251FF"/>
  <rect x="48" y="40" width="160" height="140" rx="28" fill="#4A72FF"/>
  <path d="M96 84h64M128 84v64" stroke="#FFFFFF" stroke-width="20" stroke-linecap="round"/>
</svg>)";
}  // namespace

QIcon applicationIcon() {
    QSvgRenderer renderer(QByteArray::fromRawData(kKeycapSvg, sizeof kKeycapSvg - 1));
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace tocko::host
