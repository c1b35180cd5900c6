#include "host/platform/platform_services.h"

#include <windows.h>

#include <utility>

#include "host/platform/win32/foreground_watcher.h"
#include "host/platform/win32/low_level_hooks.h"
#include "host/platform/win32/message_window_sink.h"
#include "host/platform/win32/run_registry_value.h"
#include "host/platform/win32/uia_password_watcher.h"
#include "host/platform/win32/xinput_rumble.h"

namespace tocko::host::platform {

std::unique_ptr<CaptureRecordSink> createRecordQueue(CaptureRecordSink& receiver) {
    return std::make_unique<win32::MessageWindowSink>(receiver);
}

DragDistance systemDragDistance() {
    return {GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)};
}

std::unique_ptr<InputCapture> installInputCapture(CaptureFilter& filter, bool acceptInjected) {
    return std::make_unique<win32::LowLevelHooks>(filter, acceptInjected);
}

std::string describeInputCapture() {
    return "capture: low-level keyboard and mouse hooks\n";
}

std::unique_ptr<StartupRegistration> createStartupRegistration() {
    return std::make_unique<win32::RunRegistryValue>(win32::currentExecutablePath());
}

std::unique_ptr<ControllerRumble> createControllerRumble() {
    return std::make_unique<win32::XInputRumble>();
}

std::unique_ptr<FocusWatcher> createFocusWatcher(FocusWatcher::FocusChanged focusChanged) {
    return std::make_unique<win32::ForegroundWatcher>(std::move(focusChanged));
}

std::unique_ptr<PasswordFieldWatcher> createPasswordFieldWatcher(PasswordFieldWatcher::PasswordFieldChanged changed) {
    auto watcher = std::make_unique<win32::UiaPasswordWatcher>(std::move(changed));
    if (!watcher->watching()) return nullptr;
    return watcher;
}

// The taskbar's notification area is part of the shell; Qt docks again when Explorer restarts.
std::unique_ptr<TrayHostWatch> watchTrayHost(TrayHostWatch::Changed) { return nullptr; }

}  // namespace tocko::host::platform
