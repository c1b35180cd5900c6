// The foreground watcher under Wine: a window of this test brought to the foreground is reported
// with this executable's name; a popup sized to its monitor reads as fullscreen, and stops
// reading so once it is made smaller, without any change of focus. Wine 8 raises neither the
// foreground nor the location event, so the test delivers them to the hook procedure as the
// system does, after the real change.

#include "host/platform/win32/foreground_watcher.h"
#include "host/platform/win32/fullscreen_window.h"
#include "host/platform/win32/window_program.h"

#include "message_pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tocko::host::win32 {
namespace {

std::string ownExecutableName() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string name;
    for (DWORD i = 0; i < length; ++i) {
        if (path[i] == L'\\') name.clear();
        else name.push_back(char(path[i]));  // the test's name is ASCII
    }
    return name;
}

RECT primaryMonitor() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcMonitor;
}

void systemEvent(DWORD event, HWND window) {
    ForegroundWatcher::eventProc(nullptr, event, window, OBJID_WINDOW, CHILDID_SELF, 0, 0);
}

HWND makeWindow(DWORD style, RECT area) {
    const HWND window = CreateWindowExW(0, L"STATIC", L"Tocko focus test", style, area.left, area.top,
                                        area.right - area.left, area.bottom - area.top, nullptr, nullptr, nullptr,
                                        nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    return window;
}

class ForegroundWatcherTest : public ::testing::Test {
protected:
    bool reportedLast(const WindowFocus& focus) {
        return pumpUntil([&] { return !reports.empty() && reports.back() == focus; });
    }
    std::vector<WindowFocus> reports;
    ForegroundWatcher watcher{[this](const WindowFocus& focus) { reports.push_back(focus); }};
};

TEST_F(ForegroundWatcherTest, FollowsTheForegroundProgramAndItsFullscreen) {
    ASSERT_TRUE(watcher.watching());
    ASSERT_FALSE(reports.empty()) << "the focus is reported at once";
    const std::string self = ownExecutableName();

    const HWND plain = makeWindow(WS_OVERLAPPEDWINDOW, {40, 40, 440, 340});
    ASSERT_NE(plain, nullptr);
    systemEvent(EVENT_SYSTEM_FOREGROUND, plain);
    EXPECT_TRUE(reportedLast({self, false}));

    const RECT screen = primaryMonitor();
    const HWND popup = makeWindow(WS_POPUP, screen);
    ASSERT_NE(popup, nullptr);
    systemEvent(EVENT_SYSTEM_FOREGROUND, popup);
    EXPECT_TRUE(reportedLast({self, true}));

    // Leaving fullscreen is the window's own move: no other window takes the focus. Another
    // window's move is no news.
    SetWindowPos(popup, nullptr, 10, 10, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    const std::size_t before = reports.size();
    systemEvent(EVENT_OBJECT_LOCATIONCHANGE, plain);
    EXPECT_EQ(reports.size(), before);
    systemEvent(EVENT_OBJECT_LOCATIONCHANGE, popup);
    EXPECT_TRUE(reportedLast({self, false}));

    // The focused window closes: nothing has the focus until the next one comes.
    DestroyWindow(popup);
    systemEvent(EVENT_OBJECT_DESTROY, popup);
    EXPECT_TRUE(reportedLast({"", false}));
    DestroyWindow(plain);
}

TEST(FullscreenWindow, OnlyAWindowCoveringItsMonitorCounts) {
    const RECT screen = primaryMonitor();
    const struct {
        const char* name;
        DWORD style;
        RECT area;
        bool covers;
    } cases[] = {
        {"popup over the monitor", WS_POPUP, screen, true},
        {"popup larger than the monitor", WS_POPUP, {screen.left - 8, screen.top - 8, screen.right + 8, screen.bottom + 8}, true},
        {"popup one pixel short", WS_POPUP, {screen.left, screen.top, screen.right - 1, screen.bottom}, false},
        {"framed window", WS_OVERLAPPEDWINDOW, {40, 40, 440, 340}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND window = makeWindow(c.style, c.area);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(coversItsMonitor(window), c.covers);
        DestroyWindow(window);
    }
    EXPECT_FALSE(coversItsMonitor(GetDesktopWindow()));
    EXPECT_FALSE(coversItsMonitor(nullptr));
}

TEST(WindowProgram, NamesTheProgramOfAWindowAndLeavesThisOneOutOfThePickList) {
    const HWND window = makeWindow(WS_OVERLAPPEDWINDOW, {40, 40, 440, 340});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(programOfWindow(window), ownExecutableName());
    EXPECT_EQ(programOfWindow(nullptr), "");
    for (const ProgramWindow& program : programsWithWindows()) EXPECT_NE(program.name, ownExecutableName());
    DestroyWindow(window);
}

}  // namespace
}  // namespace tocko::host::win32
