#pragma once
// The program's one top-level window: frameless, 1280 x 720 at (10, 10), holding the application
// library's widget. It owns everything the application cannot do from inside: the window
// channel's host end, global input capture, the tray icon, start-up registration and controller
// vibration. Closing it only hides it; "quit" on the channel or "Quit" in the tray ends the run.
// On a desktop without a notification area there would be no way back to a hidden window, so
// there closing minimises it, and "--background" starts it minimised, until a tray host appears.

#include <QWidget>

#include <functional>
#include <memory>

#include "channel/binary_messenger.h"
#include "channel/method_channel.h"
#include "channel/wake_group.h"
#include "host/app_library.h"
#include "host/capture_filter.h"
#include "host/launch_options.h"
#include "host/quiet_rules.h"
#include "host/platform/controller_rumble.h"
#include "host/platform/focus_watcher.h"
#include "host/platform/input_capture.h"
#include "host/platform/startup_registration.h"
#include "host/window_call_handler.h"

namespace tocko::host {

class LatencyProbe;
class TrayIcon;
class VibrationPulse;

class ShellWindow : public QWidget, private WindowActions, private CaptureRecordSink {
    Q_OBJECT
public:
    // Installs the system's input capture on the window's filter; acceptInjected from the options.
    using CaptureInstaller = std::function<std::unique_ptr<InputCapture>(CaptureFilter&, bool acceptInjected)>;

    // installCapture: the platform's capture unless a test feeds input its own way.
    explicit ShellWindow(LaunchOptions options, CaptureInstaller installCapture = {});
    ~ShellWindow() override;

    // Starts the application library from appLibraryPath inside the window, then opens the
    // channel, installs capture and adds the tray icon. False (with the reason in errorString)
    // when the application cannot start; the window is then unusable.
    bool create(const QString& appLibraryPath);
    QString errorString() const { return error_; }

    // The first showing: normal, or none for "--background" (minimised when there is no tray).
    void showAtStart();
    // Every way of hiding the window (the channel's "close", a close request, hide() through any
    // pointer) ends here: once started, without a tray to come back from it is minimised instead.
    void setVisible(bool visible) override;
    // Restores and raises the window: the tray's "Open Tocko", the channel's "showWindow" and a
    // second start of the program.
    void showWindow() override;

    // What compact layout of the application needs.
    static constexpr QSize kMinimumSize{720, 560};

protected:
    void closeEvent(QCloseEvent* event) override;
#ifdef Q_OS_WIN
    // The frame's dark mode follows the user's app theme when the system reports a change.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    // WindowActions: what the window channel's calls do.
    void startDrag() override;
    void minimize() override;
    void toggleMaximize() override;
    void hideWindow() override;
    void quit() override;
    bool isStartupRegistered() override;
    bool setStartupRegistered(bool enabled) override;
    void setGlobalInputEnabled(bool enabled) override;
    void setMouseHookEnabled(bool enabled) override;
    bool vibrate(double intensity) override;
    void setQuietRules(const QuietRules& rules) override;
    bool setMuteShortcut(std::string_view chord) override;
    void pauseMuteShortcut(bool paused) override { filter_.pauseMuteShortcut(paused); }
    std::vector<ProgramWindow> programWindows() override;

    // CaptureRecordSink: the records' end of the capture queue; each becomes a channel event.
    // A batch's events are delivered when it ends, in the turn of the loop that read them.
    void takeKeyEvent(const KeyEventRecord& record) override;
    void takeMouseEvent(const MouseEventRecord& record) override;
    void beginBatch() override { wakes_.hold(); }
    void endBatch() override { wakes_.release(); }

    void toggleSoundsFromTray();
    // After the switch changed: capture asks for what it needs, the tray shows the state.
    void soundsSwitched(bool enabled);
    void muteShortcutToggled(bool enabled);
    void focusChanged(const WindowFocus& focus);
    void quietChanged();
    bool trayAvailable() const;
    void trayAvailabilityChanged(bool available);
    void sendEvent(const channel::MethodCall& event);
    void tearDown();

    LaunchOptions options_;
    CaptureInstaller installCapture_;
    QString error_;
    bool quitting_ = false;
    bool started_ = false;     // showAtStart ran: from then on the window must stay reachable
    bool toldNoTray_ = false;
    // Both endpoints share one wake: a call, its answer and its reply take one turn.
    channel::WakeGroup wakes_;
    channel::MessengerPair messengers_;
    AppLibrary app_;
    std::unique_ptr<channel::MethodChannel> windowChannel_;
    std::unique_ptr<CaptureRecordSink> recordQueue_;
    CaptureFilter filter_;
    std::unique_ptr<InputCapture> capture_;
    std::unique_ptr<StartupRegistration> registration_;
    std::unique_ptr<ControllerRumble> rumble_;
    std::unique_ptr<VibrationPulse> vibration_;
    std::unique_ptr<TrayIcon> tray_;
    QuietState quiet_;
    std::unique_ptr<FocusWatcher> focus_;
    std::unique_ptr<PasswordFieldWatcher> passwordField_;  // only while its rule is on
    std::uint32_t focusedProcess_ = 0;  // what the password watcher is told owns the active window
    std::unique_ptr<LatencyProbe> latency_;
};

}  // namespace tocko::host
