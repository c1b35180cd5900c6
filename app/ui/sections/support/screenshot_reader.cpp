#include "app/ui/sections/support/screenshot_reader.h"

#include "app/catalog/bounded_file.h"

namespace tocko::ui {

ScreenshotRead readScreenshot(const QString& path, qint64 bound) {
    try {
        return readBoundedFile(path, bound);
    } catch (const BoundedReadError& error) {
        if (error.reason() == BoundedReadError::Reason::tooLarge) return ScreenshotTooLarge{};
        return ScreenshotUnreadable{QString::fromStdString(error.what())};
    }
}

}  // namespace tocko::ui
