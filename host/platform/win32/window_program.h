#pragma once
// Which program a window belongs to, by the executable name of its process ("firefox.exe"), and
// the programs that have windows a user would pick from. The quiet rules match these names.

#include <windows.h>

#include <string>
#include <vector>

#include "host/window_focus.h"

namespace tocko::host::win32 {

// Empty when the process cannot be asked (gone, or more privileged than we are).
std::string programOfWindow(HWND window);

// One entry per program with a visible top-level window, in the desktop's window order,
// this process left out. No icons.
std::vector<ProgramWindow> programsWithWindows();

}  // namespace tocko::host::win32
