// The low-level hooks feeding the capture filter: events sent with SendInput pass through the
// installed hooks as injected and are dropped (or taken when injected input is accepted); the
// hook procedures called directly with flag 0 are taken as real input.

#include "host/platform/win32/low_level_hooks.h"
#include "host/platform/win32/message_window_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tocko::host::win32 {
namespace {

class Received : public CaptureRecordSink {
public:
    void takeKeyEvent(const KeyEventRecord& record) override {
        log.push_back(std::string(record.category) + (record.down ? " down " : " up ") + std::to_string(record.pan));
    }
    void takeMouseEvent(const MouseEventRecord& record) override { log.push_back(record.down ? "click down" : "click up"); }
    std::vector<std::string> log;
};

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

void sendKey(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

void sendClick() {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, inputs, sizeof inputs[0]), 2u);
}

class LowLevelHooksTest : public ::testing::Test {
protected:
    LowLevelHooksTest() { filter.setMouseHookEnabled(true); }
    Received received;
    MessageWindowSink queue{received};
    CaptureFilter filter{queue, [] { return DragDistance{4, 4}; }};
};

TEST_F(LowLevelHooksTest, SoftwareInputReachesTheHooksMarkedInjectedAndIsDropped) {
    LowLevelHooks hooks(filter, false);
    ASSERT_TRUE(hooks.keyboardHookInstalled());
    ASSERT_TRUE(hooks.mouseHookInstalled());
    sendKey('Q', false);
    sendKey('Q', true);
    sendClick();
    pumpMessages();
    EXPECT_TRUE(received.log.empty());
}

TEST_F(LowLevelHooksTest, SoftwareInputIsTakenWhenInjectedInputIsAccepted) {
    LowLevelHooks hooks(filter, true);
    sendKey('H', false);
    sendKey('H', true);
    sendClick();
    pumpMessages();
    EXPECT_EQ(received.log, (std::vector<std::string>{"alpha down 0.450000", "alpha up 0.450000", "click down",
                                                      "click up"}));
}

TEST_F(LowLevelHooksTest, DirectCallsWithFlagZeroAreRealInputAndEveryCallIsPassedOn) {
    LowLevelHooks hooks(filter, false);
    KBDLLHOOKSTRUCT key{};
    key.vkCode = VK_BACK;
    LowLevelHooks::keyboardProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&key));
    LowLevelHooks::keyboardProc(-1, WM_KEYUP, reinterpret_cast<LPARAM>(&key));  // negative code: not ours
    key.vkCode = VK_MENU;
    LowLevelHooks::keyboardProc(HC_ACTION, WM_SYSKEYDOWN, reinterpret_cast<LPARAM>(&key));
    key.flags = LLKHF_INJECTED;
    key.vkCode = 'A';
    LowLevelHooks::keyboardProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&key));

    MSLLHOOKSTRUCT mouse{};
    mouse.pt = {200, 200};
    LowLevelHooks::mouseProc(HC_ACTION, WM_RBUTTONDOWN, reinterpret_cast<LPARAM>(&mouse));
    mouse.pt = {201, 199};
    LowLevelHooks::mouseProc(HC_ACTION, WM_MOUSEMOVE, reinterpret_cast<LPARAM>(&mouse));
    LowLevelHooks::mouseProc(HC_ACTION, WM_RBUTTONUP, reinterpret_cast<LPARAM>(&mouse));
    pumpMessages();
    EXPECT_EQ(received.log, (std::vector<std::string>{"backspace down 0.000000", "alpha down 0.000000", "click down",
                                                      "click up"}));
}

// Ctrl+Alt+Del: the secure desktop takes the releases of Ctrl and Alt, and the hooks never see
// them (here: they come while no hooks are installed). Back on the desktop, a plain M sounds and
// does not toggle the sounds.
TEST_F(LowLevelHooksTest, ModifiersReleasedWhereTheHooksCannotSeeDoNotCompleteTheMuteShortcut) {
    filter.setMuteShortcut(parseKeyChord("Ctrl+Alt+M"));
    bool toggled = false;
    filter.onMuteShortcut([&](bool) { toggled = true; });
    {
        LowLevelHooks hooks(filter, true);
        sendKey(VK_LCONTROL, false);
        sendKey(VK_LMENU, false);
    }
    sendKey(VK_LMENU, true);
    sendKey(VK_LCONTROL, true);
    pumpMessages();
    received.log.clear();

    LowLevelHooks hooks(filter, true);
    sendKey('M', false);
    sendKey('M', true);
    pumpMessages();
    EXPECT_FALSE(toggled);
    EXPECT_EQ(received.log, (std::vector<std::string>{"alpha down 0.000000", "alpha up 0.000000"}));

    // The real chord still works: its modifiers are down for the system too.
    sendKey(VK_LCONTROL, false);
    sendKey(VK_LMENU, false);
    sendKey('M', false);
    EXPECT_TRUE(toggled);
    sendKey('M', true);
    sendKey(VK_LMENU, true);
    sendKey(VK_LCONTROL, true);
    pumpMessages();
}

TEST_F(LowLevelHooksTest, AfterRemovalTheProceduresTouchNothing) {
    { LowLevelHooks hooks(filter, true); }
    KBDLLHOOKSTRUCT key{};
    key.vkCode = 'Q';
    LowLevelHooks::keyboardProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&key));
    sendKey('Q', false);
    sendKey('Q', true);
    pumpMessages();
    EXPECT_TRUE(received.log.empty());
}

}  // namespace
}  // namespace tocko::host::win32
