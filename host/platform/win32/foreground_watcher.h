#pragma once
// Follows the foreground window on Windows: the system's foreground event (an out-of-context
// WinEvent hook, delivered through this thread's message loop, no polling) names the window;
// its program and whether it is fullscreen are read then. The foreground window's own moves,
// resizes and end are followed too (hooks limited to its process), so a window entering or
// leaving fullscreen, or closing, is seen without a change of focus. Reports on the thread that
// made it, which must run a message loop (the GUI thread).

#include <windows.h>

#include "host/platform/focus_watcher.h"

namespace tocko::host::win32 {

class ForegroundWatcher : public FocusWatcher {
public:
    // Reports the foreground window at once, then at every change.
    explicit ForegroundWatcher(FocusChanged focusChanged);
    ~ForegroundWatcher() override;
    ForegroundWatcher(const ForegroundWatcher&) = delete;
    ForegroundWatcher& operator=(const ForegroundWatcher&) = delete;

    std::vector<ProgramWindow> programWindows() override;
    bool watching() const { return foregroundHook_ != nullptr; }

    // The hook procedure, reachable for direct calls in tests: a foreground event follows the
    // new window; any other event of the foreground window itself reads it again.
    static void CALLBACK eventProc(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                                   DWORD thread, DWORD time);

private:
    void follow(HWND window);
    void unhookWindowEvents();
    void report();

    FocusChanged focusChanged_;
    HWINEVENTHOOK foregroundHook_ = nullptr;
    HWINEVENTHOOK windowHooks_[2] = {};  // its end and its moves, the foreground window's process only
    HWND foreground_ = nullptr;
    std::string program_;
    bool reportedOnce_ = false;
    WindowFocus reported_;
};

}  // namespace tocko::host::win32
