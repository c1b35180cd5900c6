#pragma once
// The main window's frame on Windows: dark title-bar colours that follow the user's app theme,
// and rounded corners. Failures are ignored: the frame then keeps the system defaults.

#include <windows.h>

#include <optional>

namespace tocko::host::win32 {

// From "AppsUseLightTheme" under the current user's Personalize key: true for dark (value 0),
// nothing when the value cannot be read.
std::optional<bool> darkModeFromTheme();

// Sets the immersive dark mode attribute (20) to darkModeFromTheme(); again on every
// WM_DWMCOLORIZATIONCOLORCHANGED.
void applySystemTheme(HWND window);
// Corner preference attribute (33) set to rounded (2).
void requestRoundedCorners(HWND window);

}  // namespace tocko::host::win32
