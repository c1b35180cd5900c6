#pragma once
// Reads a chosen screenshot without ever holding more than the form admits: the size is asked
// first, and at most the bound is read, so a huge or growing file costs nothing.

#include <QByteArray>
#include <QString>

#include <variant>

namespace tocko::ui {

struct ScreenshotTooLarge {};
struct ScreenshotUnreadable {
    QString reason;
};
using ScreenshotRead = std::variant<QByteArray, ScreenshotTooLarge, ScreenshotUnreadable>;

ScreenshotRead readScreenshot(const QString& path, qint64 bound);

}  // namespace tocko::ui
