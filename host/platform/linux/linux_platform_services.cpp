#include "host/platform/platform_services.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStyleHints>

#include <cstdio>
#include <cstdlib>

#include "host/platform/linux/atspi_password_watcher.h"
#include "host/platform/linux/capture_backend_choice.h"
#include "host/platform/linux/linux_input_capture.h"
#include "host/platform/linux/logind_session_watch.h"

#include "host/platform/linux/queued_record_sink.h"
#include "host/platform/linux/sdl_controller_rumble.h"
#include "host/platform/linux/x11_focus_watcher.h"
#include "host/platform/linux/x11_tray_host_watch.h"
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

namespace {
const char* environment(const char* name) {
    return std::getenv(name);
}

constexpr const char* kInputDeviceFolder = "/dev/input";

struct SessionCapture {
    bool wayland = false;
    linux_backend::DeviceScan scan;
    linux_backend::CaptureChoice choice;
};

// The devices are only looked at on Wayland: on X11 they are not needed, and not opened.
SessionCapture sessionCapture() {
    SessionCapture session;
    session.wayland = linux_backend::isWaylandSession(environment);
    if (session.wayland) session.scan = linux_backend::scanInputDevices(kInputDeviceFolder, linux_backend::probeInputDevice);
    session.choice = linux_backend::chooseCaptureBackend({session.wayland, session.scan.keyboards()});
    return session;
}
}  // namespace

std::unique_ptr<InputCapture> installInputCapture(CaptureFilter& filter, bool acceptInjected) {
    SessionCapture session = sessionCapture();
    // Said on the console here; the shell window shows it in the notice bar.
    if (!session.choice.notice.empty())
        std::fprintf(stderr, "tocko_tap: %.*s\n", static_cast<int>(session.choice.notice.size()), session.choice.notice.data());
    linux_backend::LinuxCaptureSetup setup{
        .wayland = session.wayland,
        .devices = {.acceptInjected = acceptInjected, .folder = kInputDeviceFolder, .followHotplug = true},
        .makeX11 = [](CaptureFilter& filter, bool acceptInjected) -> std::unique_ptr<InputCapture> {
            return std::make_unique<linux_backend::XInput2Capture>(filter, acceptInjected);
        }};
    return std::make_unique<linux_backend::LinuxInputCapture>(
        filter, std::move(setup), std::move(session.scan),
        std::make_unique<linux_backend::LogindSessionWatch>(QDBusConnection::systemBus()));
}

std::string describeInputCapture() {
    const SessionCapture session = sessionCapture();
    return linux_backend::describeCapture(session.wayland, session.choice, session.scan);
}

std::unique_ptr<StartupRegistration> createStartupRegistration() {
    return std::make_unique<linux_backend::XdgAutostartEntry>(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QCoreApplication::applicationFilePath());
}

std::unique_ptr<ControllerRumble> createControllerRumble() {
    return std::make_unique<linux_backend::SdlControllerRumble>();
}

std::unique_ptr<FocusWatcher> createFocusWatcher(FocusWatcher::FocusChanged focusChanged) {
    return std::make_unique<linux_backend::X11FocusWatcher>(std::move(focusChanged));
}

std::unique_ptr<PasswordFieldWatcher> createPasswordFieldWatcher(PasswordFieldWatcher::PasswordFieldChanged changed) {
    return std::make_unique<linux_backend::AtspiPasswordWatcher>(std::move(changed));
}

std::unique_ptr<TrayHostWatch> watchTrayHost(TrayHostWatch::Changed changed) {
    // Icons dock by the X11 protocol only under the xcb platform.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    return linux_backend::X11TrayHostWatch::open(std::move(changed));
}

}  // namespace tocko::host::platform
