#pragma once
// Whether the foreground window is fullscreen: the shell's own verdict (a full-screen Direct3D
// program, presentation mode, a "busy" fullscreen window) when it gives one, otherwise a window
// that covers its whole monitor, as a borderless game or a video does.

#include <windows.h>

namespace tocko::host::win32 {

bool isFullscreen(HWND foreground);

// The second half alone: the window's rectangle covers its monitor's (the desktop and the shell's
// own windows never count).
bool coversItsMonitor(HWND window);

}  // namespace tocko::host::win32
