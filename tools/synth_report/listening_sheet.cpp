#include "tools/synth_report/listening_sheet.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

namespace tocko::synth {
namespace {

constexpr int kPixelsPerSecond = 1000;  // the longest recording, 250 ms, is 250 px wide
constexpr int kSpectrogramHeight = 129;  // sox wants a power of two plus one
constexpr int kDynamicRangeDb = 90;  // enough to see a decay die away
constexpr int kCellWidth = 262;
constexpr int kCaptionHeight = 16;
constexpr int kCellHeight = kSpectrogramHeight + kCaptionHeight + 6;
constexpr int kLabelWidth = 250;
constexpr int kMargin = 8;

QImage spectrogramOf(const std::filesystem::path& recording, const QString& imagePath) {
    QProcess sox;
    sox.start(QStringLiteral("sox"), {QString::fromStdString(recording.string()), QStringLiteral("-n"),
                                      QStringLiteral("spectrogram"), QStringLiteral("-X"),
                                      QString::number(kPixelsPerSecond), QStringLiteral("-y"),
                                      QString::number(kSpectrogramHeight), QStringLiteral("-z"),
                                      QString::number(kDynamicRangeDb), QStringLiteral("-r"),
                                      QStringLiteral("-o"), imagePath});
    if (!sox.waitForFinished(30000) || sox.exitStatus() != QProcess::NormalExit || sox.exitCode() != 0) {
        throw std::runtime_error("sox could not draw " + recording.string() + ": " +
                                 (sox.error() == QProcess::FailedToStart
                                      ? std::string("sox is not installed")
                                      : sox.readAllStandardError().trimmed().toStdString()));
    }
    QImage image(imagePath);
    if (image.isNull()) throw std::runtime_error("sox wrote no picture for " + recording.string());
    return image;
}

}  // namespace

QImage drawSpectrogramSheet(const std::vector<SheetTile>& tiles, const QStringList& rowLabels) {
    QTemporaryDir workDir;
    if (!workDir.isValid()) throw std::runtime_error("no temporary folder for the spectrograms");
    int columns = 1;
    for (const SheetTile& tile : tiles) columns = std::max(columns, tile.column + 1);
    const int rows = std::max<int>(1, static_cast<int>(rowLabels.size()));

    QImage sheet(kLabelWidth + columns * kCellWidth + kMargin, rows * kCellHeight + 2 * kMargin, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int row = 0; row < rowLabels.size(); ++row) {
        const QRect labelBox(kMargin, kMargin + row * kCellHeight, kLabelWidth - 2 * kMargin, kCellHeight);
        painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, rowLabels[row]);
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const SheetTile& tile = tiles[i];
        const QImage spectrogram = spectrogramOf(tile.recording, workDir.filePath(QString::number(i) + QStringLiteral(".png")));
        const int x = kLabelWidth + tile.column * kCellWidth;
        const int y = kMargin + tile.row * kCellHeight;
        painter.drawText(QRect(x, y, kCellWidth, kCaptionHeight), Qt::AlignLeft | Qt::AlignVCenter, tile.caption);
        painter.drawImage(QPoint(x, y + kCaptionHeight), spectrogram);
    }
    return sheet;
}

}  // namespace tocko::synth
