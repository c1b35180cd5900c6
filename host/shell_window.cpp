#include "host/shell_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>

#include "channel/qt/queued_poster.h"
#include "channel/window_protocol.h"
#include "host/app_icon.h"
#include "host/capture_events.h"
#include "host/latency_probe.h"
#include "host/platform/platform_services.h"
#include "host/resize_border.h"
#include "host/tray_icon.h"
#include "host/vibration_pulse.h"
#ifdef Q_OS_WIN
#include <windows.h>

#include "host/platform/win32/window_frame.h"
#endif

namespace tocko::host {

namespace protocol = channel::window;

namespace {
constexpr const char* kNoTrayNotice =
    "This desktop shows no tray, so closing the window minimises TockoTap instead of hiding it.";
}  // namespace

ShellWindow::ShellWindow(LaunchOptions options, CaptureInstaller installCapture)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      options_(std::move(options)),
      installCapture_(installCapture ? std::move(installCapture) : platform::installInputCapture),
      wakes_(queuedWaker(this)),
      messengers_(queuedPoster(this), queuedPoster(this), wakes_.member(), wakes_.member()),
      recordQueue_(platform::createRecordQueue(*this)),
      filter_(*recordQueue_, platform::systemDragDistance) {
    // The defaults of the settings, in force until the application sends the stored ones.
    filter_.setMuteShortcut(parseKeyChord(keys::kDefaultMuteChord));
    filter_.onMuteShortcut([this](bool enabled) {
        // Inside the capture callback: the tray and the channel wait for the event loop.
        QMetaObject::invokeMethod(this, [this, enabled] { muteShortcutToggled(enabled); }, Qt::QueuedConnection);
    });
    setWindowTitle(QStringLiteral("tocko_tap"));
    setWindowIcon(applicationIcon());
    // Logical units: Qt scales them to the screen's DPI.
    setGeometry(10, 10, 1280, 720);
    setMinimumSize(kMinimumSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

ShellWindow::~ShellWindow() {
    tearDown();
}

bool ShellWindow::create(const QString& appLibraryPath) {
    if (!app_.load(appLibraryPath)) {
        error_ = app_.errorString();
        return false;
    }
    QWidget* content = app_.start(messengers_.app(), this, options_.arguments, !options_.latencyLog.empty());
    if (!content) {
        error_ = QStringLiteral("The application library did not start.");
        return false;
    }
    this->layout()->addWidget(content);
    content->setFocus();
    winId();  // the native window, for the resize border to watch
    new ResizeBorder(*this);
#ifdef Q_OS_WIN
    const HWND native = reinterpret_cast<HWND>(winId());
    win32::applySystemTheme(native);
    win32::requestRoundedCorners(native);
#endif

    windowChannel_ = std::make_unique<channel::MethodChannel>(messengers_.host(), protocol::kChannelName);
    InstallWindowCallHandler(*windowChannel_, *this);
    capture_ = installCapture_(filter_, options_.acceptInjectedInput);
    if (!capture_->userNotice().empty()) app_.showNotice(capture_->userNotice());
    registration_ = platform::createStartupRegistration();
    rumble_ = platform::createControllerRumble();
    vibration_ = std::make_unique<VibrationPulse>(*rumble_);
    tray_ = std::make_unique<TrayIcon>(windowIcon(), [this] { return filter_.globalInputEnabled(); });
    connect(tray_.get(), &TrayIcon::openRequested, this, &ShellWindow::showWindow);
    connect(tray_.get(), &TrayIcon::enableSoundsToggled, this, &ShellWindow::toggleSoundsFromTray);
    connect(tray_.get(), &TrayIcon::quitRequested, this, &ShellWindow::quit);
    connect(tray_.get(), &TrayIcon::availabilityChanged, this, &ShellWindow::trayAvailabilityChanged);
    if (!tray_->isAvailable()) trayAvailabilityChanged(false);
    focus_ = platform::createFocusWatcher([this](const WindowFocus& focus) { focusChanged(focus); });
    if (!options_.latencyLog.empty())
        latency_ = std::make_unique<LatencyProbe>(
            QString::fromStdString(options_.latencyLog),
            [this](TockoMixStamp* out, std::size_t capacity) { return app_.takeMixStamps(out, capacity); });
    return true;
}

// The order of the Windows host's destruction step: nothing may call into a part already gone.
void ShellWindow::tearDown() {
    if (vibration_) vibration_->stop();
    passwordField_.reset();
    focus_.reset();
    capture_.reset();
    tray_.reset();
    latency_.reset();
    windowChannel_.reset();
    app_.stop();
    vibration_.reset();
}

void ShellWindow::closeEvent(QCloseEvent* event) {
    if (quitting_) {
        event->accept();
        return;
    }
    // Sounds go on from the tray.
    event->ignore();
    hide();
}

#ifdef Q_OS_WIN
bool ShellWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (static_cast<const MSG*>(message)->message == WM_DWMCOLORIZATIONCOLORCHANGED)
        win32::applySystemTheme(reinterpret_cast<HWND>(winId()));
    return QWidget::nativeEvent(eventType, message, result);
}
#endif

void ShellWindow::startDrag() {
    if (QWindow* window = windowHandle()) window->startSystemMove();
}

void ShellWindow::minimize() {
    showMinimized();
}

void ShellWindow::toggleMaximize() {
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void ShellWindow::showAtStart() {
    started_ = true;
    if (!options_.startHidden)
        showWindow();
    else if (!trayAvailable())
        showMinimized();
}

void ShellWindow::setVisible(bool visible) {
    if (!visible && started_ && !quitting_ && !trayAvailable()) {
        showMinimized();
        return;
    }
    QWidget::setVisible(visible);
}

void ShellWindow::hideWindow() { hide(); }

bool ShellWindow::trayAvailable() const {
    return tray_ && tray_->isAvailable();
}

void ShellWindow::trayAvailabilityChanged(bool available) {
    if (available) return;
    // A hidden window whose tray host went away would be out of reach.
    if (started_ && !isVisible()) showMinimized();
    if (toldNoTray_) return;
    toldNoTray_ = true;
    std::fprintf(stderr, "tocko_tap: %s\n", kNoTrayNotice);
    app_.showNotice(kNoTrayNotice);
}

void ShellWindow::showWindow() {
    showNormal();
    raise();
    activateWindow();
}

void ShellWindow::quit() {
    if (quitting_) return;
    quitting_ = true;
    close();
    // The event loop ends once the current call (a channel call or a menu choice) has returned;
    // main's end destroys the window, which tears everything down in order.
    QCoreApplication::exit(0);
}

bool ShellWindow::isStartupRegistered() {
    return registration_->isRegistered();
}

bool ShellWindow::setStartupRegistered(bool enabled) {
    return registration_->setRegistered(enabled);
}

void ShellWindow::setGlobalInputEnabled(bool enabled) {
    filter_.setGlobalInputEnabled(enabled);
    soundsSwitched(enabled);
}

void ShellWindow::soundsSwitched(bool enabled) {
    if (!enabled) vibration_->stop();
    capture_->captureSwitchesChanged();
    tray_->showSoundsState();
}

void ShellWindow::setMouseHookEnabled(bool enabled) {
    filter_.setMouseHookEnabled(enabled);
    capture_->captureSwitchesChanged();
}

bool ShellWindow::vibrate(double intensity) {
    return vibration_->pulse(intensity);
}

void ShellWindow::toggleSoundsFromTray() {
    const bool enabled = filter_.toggleGlobalInput();
    soundsSwitched(enabled);
    if (windowChannel_) windowChannel_->invokeMethod(protocol::kTrayEnabledChanged, enabled);
}

void ShellWindow::muteShortcutToggled(bool enabled) {
    // The filter switched already; a shortcut pressed during start-up finds no tray yet.
    if (!tray_) return;
    soundsSwitched(enabled);
    tray_->announce(enabled ? QStringLiteral("Sounds on") : QStringLiteral("Sounds off"));
    if (windowChannel_) windowChannel_->invokeMethod(protocol::kMuteShortcutToggled, enabled);
}

void ShellWindow::setQuietRules(const QuietRules& rules) {
    // The screen readers' bus is listened to only while the rule needs it.
    if (rules.inPasswordFields && !passwordField_) {
        passwordField_ = platform::createPasswordFieldWatcher([this](bool inField) {
            if (quiet_.setPasswordFieldFocused(inField)) quietChanged();
        });
        if (passwordField_) passwordField_->focusedWindowChanged(focusedProcess_);
    } else if (!rules.inPasswordFields && passwordField_) {
        passwordField_.reset();
        quiet_.setPasswordFieldFocused(false);
    }
    if (quiet_.setRules(rules)) quietChanged();
}

bool ShellWindow::setMuteShortcut(std::string_view chord) {
    std::optional<KeyChord> parsed;
    if (!chord.empty()) {
        parsed = parseKeyChord(chord);
        if (!parsed) return false;
    }
    filter_.setMuteShortcut(parsed);
    capture_->captureSwitchesChanged();
    return true;
}

std::vector<ProgramWindow> ShellWindow::programWindows() {
    return focus_ ? focus_->programWindows() : std::vector<ProgramWindow>{};
}

void ShellWindow::focusChanged(const WindowFocus& focus) {
    // The watcher keeps each program's last report, so a fullscreen change or an answer that came
    // ahead of the window change loses nothing.
    focusedProcess_ = focus.process;
    if (passwordField_) passwordField_->focusedWindowChanged(focus.process);
    if (quiet_.setWindowFocus(focus)) quietChanged();
}

void ShellWindow::quietChanged() {
    filter_.setQuiet(quiet_.quiet());
    if (quiet_.quiet()) vibration_->stop();
    capture_->captureSwitchesChanged();
    if (windowChannel_) windowChannel_->invokeMethod(protocol::kQuietChanged, quiet_.quiet());
}

void ShellWindow::takeKeyEvent(const KeyEventRecord& record) {
    // Records that arrive after the channel is gone are dropped.
    if (windowChannel_) windowChannel_->sendKeyEvent(keyEvent(record));
    if (latency_) latency_->eventSent(record.down, record.capturedAtNs);
}

void ShellWindow::takeMouseEvent(const MouseEventRecord& record) {
    sendEvent(mouseEventCall(record));
    if (latency_) latency_->eventSent(false, record.capturedAtNs);
}

void ShellWindow::sendEvent(const channel::MethodCall& event) {
    // No reply is awaited; records that arrive after the channel is gone are dropped.
    if (windowChannel_) windowChannel_->invokeMethod(event.method, event.argument);
}

}  // namespace tocko::host
