#include "host/platform/win32/window_frame.h"

#include <dwmapi.h>

namespace tocko::host::win32 {

namespace {
constexpr DWORD kImmersiveDarkModeAttribute = 20;
constexpr DWORD kCornerPreferenceAttribute = 33;
constexpr DWORD kRoundCorners = 2;
}  // namespace

std::optional<bool> darkModeFromTheme() {
    DWORD light = 1;
    DWORD size = sizeof light;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return light == 0;
}

void applySystemTheme(HWND window) {
    const std::optional<bool> dark = darkModeFromTheme();
    if (!dark) return;
    const BOOL value = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &value, sizeof value);
}

void requestRoundedCorners(HWND window) {
    const DWORD preference = kRoundCorners;
    DwmSetWindowAttribute(window, kCornerPreferenceAttribute, &preference, sizeof preference);
}

}  // namespace tocko::host::win32
