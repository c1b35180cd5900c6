#pragma once
// A chosen screenshot as the form sees it: the bytes, too large, or unreadable with the reason.
// The bounded reader underneath never holds more than the bound.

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
