#pragma once
// The focused window on X11, from property-change events of a private connection whose socket the
// GUI thread's event loop watches: the root window's _NET_ACTIVE_WINDOW says which window has the
// focus, that window's _NET_WM_STATE whether it is fullscreen. Nothing is asked while nothing
// changes. A window's program is the executable behind its _NET_WM_PID, or its WM_CLASS class
// when the process cannot be read (another user's, or no pid given).

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

#include "host/platform/focus_watcher.h"

class QSocketNotifier;
struct _XDisplay;

namespace tocko::host::linux_backend {

class X11ErrorGuard;

class X11FocusWatcher : public QObject, public FocusWatcher {
    Q_OBJECT
public:
    explicit X11FocusWatcher(FocusChanged focusChanged, QObject* parent = nullptr);
    ~X11FocusWatcher() override;

    std::vector<ProgramWindow> programWindows() override;

private:
    void drainEvents();
    void followActiveWindow();
    void report();
    unsigned long activeWindow() const;
    bool isFullscreen(unsigned long window) const;
    std::uint32_t processOf(unsigned long window) const;
    std::string programOf(unsigned long window) const;
    std::string titleOf(unsigned long window) const;
    std::string iconOf(unsigned long window) const;

    FocusChanged focusChanged_;
    _XDisplay* display_ = nullptr;
    // Dropped after the connection closes: closing can still report errors.
    std::unique_ptr<X11ErrorGuard> errorGuard_;
    unsigned long active_ = 0;
    std::string activeProgram_;
    std::uint32_t activeProcess_ = 0;
    WindowFocus reported_;
    bool reportedOnce_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tocko::host::linux_backend
