#include "host/platform/win32/foreground_watcher.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "host/platform/win32/fullscreen_window.h"
#include "host/platform/win32/window_program.h"

namespace tocko::host::win32 {

namespace {
// The hook procedure gets no context: the live watchers, all on the thread that made them.
std::vector<ForegroundWatcher*>& liveWatchers() {
    static std::vector<ForegroundWatcher*> watchers;
    return watchers;
}
}  // namespace

ForegroundWatcher::ForegroundWatcher(FocusChanged focusChanged) : focusChanged_(std::move(focusChanged)) {
    liveWatchers().push_back(this);
    foregroundHook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, eventProc, 0, 0,
                                      WINEVENT_OUTOFCONTEXT);
    follow(GetForegroundWindow());
}

ForegroundWatcher::~ForegroundWatcher() {
    unhookWindowEvents();
    if (foregroundHook_) UnhookWinEvent(foregroundHook_);
    auto& watchers = liveWatchers();
    watchers.erase(std::remove(watchers.begin(), watchers.end(), this), watchers.end());
}

std::vector<ProgramWindow> ForegroundWatcher::programWindows() {
    return programsWithWindows();
}

void CALLBACK ForegroundWatcher::eventProc(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD,
                                           DWORD) {
    for (ForegroundWatcher* watcher : liveWatchers()) {
        if (event == EVENT_SYSTEM_FOREGROUND)
            watcher->follow(window);
        else if (window && window == watcher->foreground_ && object == OBJID_WINDOW)
            watcher->report();
    }
}

void ForegroundWatcher::follow(HWND window) {
    if (window != foreground_ || !reportedOnce_) {
        foreground_ = window;
        program_ = programOfWindow(window);
        unhookWindowEvents();
        DWORD processId = 0;
        if (window && GetWindowThreadProcessId(window, &processId)) {
            // Only its end and its moves, and only from that process: a busy program's other
            // events (focus, selection, state) never wake this thread.
            const DWORD events[] = {EVENT_OBJECT_DESTROY, EVENT_OBJECT_LOCATIONCHANGE};
            for (std::size_t i = 0; i < std::size(events); ++i)
                windowHooks_[i] = SetWinEventHook(events[i], events[i], nullptr, eventProc, processId, 0,
                                                  WINEVENT_OUTOFCONTEXT);
        }
    }
    report();
}

void ForegroundWatcher::unhookWindowEvents() {
    for (HWINEVENTHOOK& hook : windowHooks_) {
        if (hook) UnhookWinEvent(hook);
        hook = nullptr;
    }
}

void ForegroundWatcher::report() {
    // A window that closed while in front: nothing has the focus until the next one comes.
    if (foreground_ && !IsWindow(foreground_)) {
        foreground_ = nullptr;
        program_.clear();
    }
    const WindowFocus focus{program_, foreground_ && isFullscreen(foreground_)};
    if (reportedOnce_ && focus == reported_) return;
    reportedOnce_ = true;
    reported_ = focus;
    if (focusChanged_) focusChanged_(focus);
}

}  // namespace tocko::host::win32
