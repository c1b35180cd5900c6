#include "app/ui/style/theme.h"

#include <QCache>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStringBuilder>
#include <QSvgRenderer>

#include <memory>

namespace tocko::ui::theme {
namespace {

struct Typefaces {
    QString manrope = QStringLiteral("Manrope");
    QString mono;
};

Typefaces& typefaces() {
    static Typefaces faces;
    return faces;
}

// Lucide draws on a 24-unit box with 2-unit strokes in "currentColor".
QByteArray recoloured(const QByteArray& svg, const QColor& color, double strokeUnits) {
    QByteArray out = svg;
    out.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    out.replace("stroke-width=\"2\"", "stroke-width=\"" + QByteArray::number(strokeUnits, 'f', 3) + "\"");
    return out;
}

}  // namespace

QColor hoverOverlay() { return QColor::fromRgba(qRgba(qRed(kInk), qGreen(kInk), qBlue(kInk), 10)); }
QColor pressedOverlay() { return QColor::fromRgba(qRgba(qRed(kInk), qGreen(kInk), qBlue(kInk), 20)); }
QColor cardShadow() { return QColor(0, 0, 0, 15); }
QColor scrim() { return QColor(0, 0, 0, 77); }

bool loadTypefaces() {
    Typefaces& faces = typefaces();
    for (const char* resource : {":/tocko/fonts/dm-mono-400.woff", ":/tocko/fonts/dm-mono-500.woff"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(resource));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) faces.mono = families.first();
    }
    const bool manrope = QFontDatabase::families().contains(faces.manrope);
    return manrope && !faces.mono.isEmpty();
}

QString manropeFamily() { return typefaces().manrope; }
QString monoFamily() { return typefaces().mono; }

QFont fontOf(int pixelSize, int weight) {
    QFont font(manropeFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont headingFont() {
    QFont font = fontOf(40, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    return font;
}
QFont sectionLineFont() { return fontOf(16, QFont::Normal); }
QFont cardTitleFont() { return fontOf(16, QFont::Bold); }
QFont bodyFont() { return fontOf(14, QFont::DemiBold); }
QFont subtitleFont() { return fontOf(13, QFont::Normal); }
QFont noticeFont() { return fontOf(14, QFont::Medium); }
QFont resultFigureFont() { return fontOf(44, QFont::Bold); }
QFont errorFont() { return fontOf(12, QFont::Medium); }
QFont passageFont() { return fontOf(26, QFont::Medium); }

QFont captionFont() {
    QFont font(monoFamily());
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return font;
}

// Qt 6.4 cannot switch OpenType features on, so tabular digits are the figure's painter's job
// (one advance per digit), not the font's.
QFont figureFont() { return fontOf(28, QFont::Bold); }

void paintIcon(QPainter& painter, const QRectF& box, const QString& name, const QColor& color) {
    if (box.width() <= 0 || box.height() <= 0) return;
    // Parsing an SVG costs far more than a frame can spare, so each icon is drawn once per colour,
    // size and pixel density and kept.
    static QHash<QString, QByteArray> sources;
    static QCache<QString, QPixmap> drawn(256);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (box.size() * ratio).toSize();
    const QString key = name % u'|' % QString::number(color.rgba(), 16) % u'|' % QString::number(pixels.width()) %
                        u'x' % QString::number(pixels.height());
    if (QPixmap* pixmap = drawn.object(key)) {
        painter.drawPixmap(box, *pixmap, QRectF(QPointF(0, 0), pixmap->size()));
        return;
    }
    auto source = sources.find(name);
    if (source == sources.end()) {
        QFile file(QStringLiteral(":/tocko/icons/") + name + QStringLiteral(".svg"));
        source = sources.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    if (source->isEmpty()) return;
    auto* pixmap = new QPixmap(pixels);
    pixmap->fill(Qt::transparent);
    {
        QPainter iconPainter(pixmap);
        iconPainter.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer renderer(recoloured(*source, color, 1.75 * 24.0 / box.width()));
        renderer.render(&iconPainter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    painter.drawPixmap(box, *pixmap, QRectF(QPointF(0, 0), pixmap->size()));
    drawn.insert(key, pixmap);
}

QString scrollAreaStyleSheet() {
    const QString line = QColor::fromRgba(kLine).name();
    const QString handle = QColor::fromRgba(kInkFaint).name();
    return QStringLiteral(
               "QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget"
               " { background: transparent; border: none; }"
               "QScrollBar:vertical { background: transparent; width: 6px; margin: 4px 0; }"
               "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 32px; }"
               "QScrollBar::handle:vertical:hover { background: %2; }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
        .arg(line, handle);
}

void paintCard(QPainter& painter, const QRectF& box, int radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow 8 px down, spread by stacking faint rounded rectangles.
    painter.setPen(Qt::NoPen);
    for (int step = 0; step < 6; ++step) {
        QColor shade = cardShadow();
        shade.setAlphaF(shade.alphaF() / 3.0);
        painter.setBrush(shade);
        const qreal grow = 2.0 * step;
        painter.drawRoundedRect(box.adjusted(-grow / 2, 8 - grow / 2 + 2, grow / 2, grow / 2 + 2), radius + grow / 2,
                                radius + grow / 2);
    }
    painter.setBrush(QColor::fromRgba(kSurface));
    painter.setPen(QPen(QColor::fromRgba(kLine), 1));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

}  // namespace tocko::ui::theme
