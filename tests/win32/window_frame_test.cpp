// The frame's dark mode follows "AppsUseLightTheme"; a missing value leaves the default frame.

#include "host/platform/win32/window_frame.h"

#include <gtest/gtest.h>

namespace tocko::host::win32 {
namespace {

constexpr const wchar_t* kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

void setLightTheme(DWORD value) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &value, sizeof value),
              ERROR_SUCCESS);
}

TEST(WindowFrame, DarkModeFollowsTheUsersAppTheme) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
    EXPECT_EQ(darkModeFromTheme(), std::nullopt);
    setLightTheme(0);
    EXPECT_EQ(darkModeFromTheme(), std::optional<bool>(true));
    setLightTheme(1);
    EXPECT_EQ(darkModeFromTheme(), std::optional<bool>(false));
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
}

TEST(WindowFrame, AttributesOnAWindowWithoutCompositionAreIgnored) {
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    setLightTheme(0);
    applySystemTheme(window);
    requestRoundedCorners(window);
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}

}  // namespace
}  // namespace tocko::host::win32
