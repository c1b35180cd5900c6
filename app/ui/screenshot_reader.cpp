#include "app/ui/screenshot_reader.h"

#include <QFile>

namespace tocko::ui {

ScreenshotRead readScreenshot(const QString& path, qint64 bound) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ScreenshotUnreadable{file.errorString()};
    if (file.size() > bound) return ScreenshotTooLarge{};
    // One byte past the bound tells a file that grew since its size was read.
    QByteArray bytes = file.read(bound + 1);
    if (file.error() != QFileDevice::NoError) return ScreenshotUnreadable{file.errorString()};
    if (bytes.size() > bound) return ScreenshotTooLarge{};
    return bytes;
}

}  // namespace tocko::ui
