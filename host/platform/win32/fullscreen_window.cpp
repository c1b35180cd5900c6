#include "host/platform/win32/fullscreen_window.h"

#include <shellapi.h>

namespace tocko::host::win32 {

bool coversItsMonitor(HWND window) {
    if (!window || window == GetDesktopWindow() || window == GetShellWindow() || !IsWindowVisible(window))
        return false;
    // A maximised window with a title bar reaches past the screen's edges when the taskbar hides
    // itself; it is still a window, not fullscreen.
    if (IsZoomed(window) && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) return false;
    RECT area;
    if (!GetWindowRect(window, &area)) return false;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return false;
    const RECT& screen = monitor.rcMonitor;
    return area.left <= screen.left && area.top <= screen.top && area.right >= screen.right &&
           area.bottom >= screen.bottom;
}

bool isFullscreen(HWND foreground) {
    QUERY_USER_NOTIFICATION_STATE state{};
    if (SUCCEEDED(SHQueryUserNotificationState(&state)) &&
        (state == QUNS_RUNNING_D3D_FULL_SCREEN || state == QUNS_BUSY || state == QUNS_PRESENTATION_MODE))
        return true;
    return coversItsMonitor(foreground);
}

}  // namespace tocko::host::win32
