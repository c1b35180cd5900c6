#include "host/platform/platform_services.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStyleHints>

#include "host/platform/linux/queued_record_sink.h"
#include "host/platform/linux/sdl_controller_rumble.h"
#include "host/platform/linux/xdg_autostart_entry.h"
#include "host/platform/linux/xinput2_capture.h"

namespace tocko::host::platform {

std::unique_ptr<CaptureRecordSink> createRecordQueue(CaptureRecordSink& receiver) {
    return std::make_unique<linux_backend::QueuedRecordSink>(receiver);
}

DragDistance systemDragDistance() {
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    return {distance, distance};
}

std::unique_ptr<InputCapture> installInputCapture(CaptureFilter& filter, bool acceptInjected) {
    return std::make_unique<linux_backend::XInput2Capture>(filter, acceptInjected);
}

std::unique_ptr<StartupRegistration> createStartupRegistration() {
    return std::make_unique<linux_backend::XdgAutostartEntry>(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QCoreApplication::applicationFilePath());
}

std::unique_ptr<ControllerRumble> createControllerRumble() {
    return std::make_unique<linux_backend::SdlControllerRumble>();
}

}  // namespace tocko::host::platform
