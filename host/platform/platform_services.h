#pragma once
// What the shell window takes from the operating system. Each backend (platform/linux,
// platform/win32) defines these functions; the build links exactly one of them.

#include <memory>
#include <string>

#include "host/capture_filter.h"
#include "host/platform/controller_rumble.h"
#include "host/platform/focus_watcher.h"
#include "host/platform/input_capture.h"
#include "host/platform/startup_registration.h"
#include "host/platform/tray_host_watch.h"

namespace tocko::host::platform {

// Carries accepted records from the capture callback to the GUI thread's event loop, in order,
// and hands each to receiver there. receiver must outlive the queue.
std::unique_ptr<CaptureRecordSink> createRecordQueue(CaptureRecordSink& receiver);
// The system's current drag thresholds.
DragDistance systemDragDistance();
// acceptInjected: take software-generated input as real (tests and the headless demo only).
std::unique_ptr<InputCapture> installInputCapture(CaptureFilter& filter, bool acceptInjected);
// What installInputCapture would use here and why, with the input devices it can see (the
// answer to "why do I hear nothing"), for `tocko_tap --capture-info`.
std::string describeInputCapture();
std::unique_ptr<StartupRegistration> createStartupRegistration();
std::unique_ptr<ControllerRumble> createControllerRumble();
// Reports the focused window at once and then at every change.
std::unique_ptr<FocusWatcher> createFocusWatcher(FocusWatcher::FocusChanged focusChanged);
// Null where the platform offers no such view.
std::unique_ptr<PasswordFieldWatcher> createPasswordFieldWatcher(PasswordFieldWatcher::PasswordFieldChanged changed);
// Null where the notification area lasts as long as the session (nothing to follow) or where
// the system gives no notice of it.
std::unique_ptr<TrayHostWatch> watchTrayHost(TrayHostWatch::Changed changed);

}  // namespace tocko::host::platform
