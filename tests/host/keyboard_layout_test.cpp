// Keys to virtual-key codes on the layouts users have: the resolution rules on a made-up keymap,
// then real keymaps loaded with setxkbmap into the test's own X server.

#include "host/key_classification.h"
#include "host/platform/linux/key_positions.h"
#include "host/platform/linux/keyboard_layout_map.h"
#include "host/platform/linux/x11_keyboard_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <linux/input-event-codes.h>

namespace tocko::host::linux_backend {
namespace {

int keycodeOf(unsigned evdevCode) {
    return static_cast<int>(evdevCode) + kEvdevToXKeycode;
}

// The keys whose symbols differ between layouts: the digit row with its two punctuation keys,
// the three letter rows with theirs, and the extra key of ISO keyboards.
std::vector<unsigned> characterKeys() {
    std::vector<unsigned> keys;
    for (unsigned code = KEY_1; code <= KEY_EQUAL; ++code) keys.push_back(code);
    for (unsigned code = KEY_Q; code <= KEY_RIGHTBRACE; ++code) keys.push_back(code);
    for (unsigned code = KEY_A; code <= KEY_GRAVE; ++code) keys.push_back(code);
    for (unsigned code = KEY_BACKSLASH; code <= KEY_SLASH; ++code) keys.push_back(code);
    keys.push_back(KEY_102ND);
    return keys;
}

// A keymap given as (level 0, level 1) symbols by evdev code; every other key has none.
KeyboardLayoutMap mapOf(const std::map<unsigned, std::pair<unsigned long, unsigned long>>& symbols) {
    return KeyboardLayoutMap([&](int keycode, int level) -> unsigned long {
        const auto found = symbols.find(static_cast<unsigned>(keycode - kEvdevToXKeycode));
        if (found == symbols.end()) return NoSymbol;
        return level == 0 ? found->second.first : found->second.second;
    });
}

TEST(KeyboardLayoutMap, SymbolsWinPositionsFillInAndContestedCharacterCodesGoToSpares) {
    const KeyboardLayoutMap map = mapOf({
        {KEY_Q, {XK_a, XK_A}},                    // AZERTY: the symbol decides
        {KEY_A, {XK_q, XK_Q}},
        {KEY_1, {XK_ampersand, XK_1}},            // digits on the shifted level
        {KEY_W, {XK_Cyrillic_tse, XK_Cyrillic_TSE}},  // no code for the symbol: the position
        {KEY_SLASH, {XK_minus, XK_underscore}},   // German: '-' where US has '/'
        {KEY_MINUS, {XK_ssharp, XK_question}},    // ...so the key at US '-' lost its code
        {KEY_ENTER, {XK_Return, NoSymbol}},
        {KEY_KPENTER, {XK_KP_Enter, NoSymbol}},   // named keys may share, as on Windows
        {KEY_CAPSLOCK, {XK_Control_L, NoSymbol}},  // remapped named key: its symbol
    });
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_Q)), 0x41u);
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_A)), 0x51u);
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_1)), 0x31u);
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_W)), 0x57u);
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_SLASH)), 0xBDu);
    const std::uint32_t lost = map.virtualKey(keycodeOf(KEY_MINUS));
    EXPECT_NE(lost, 0xBDu);
    EXPECT_NE(lost, 0xFFu);
    EXPECT_EQ(categoryForKey(lost), "alpha");
    EXPECT_EQ(panForKey(lost), 0.0);
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_ENTER)), 0x0Du);
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_KPENTER)), 0x0Du);
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_CAPSLOCK)), 0xA2u);
    // Keys with neither a known symbol nor a US position, and codes outside the keymap.
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_PROG1)), 0xFFu);
    EXPECT_EQ(map.virtualKey(7), 0xFFu);
    EXPECT_EQ(map.virtualKey(256), 0xFFu);
}

TEST(KeyboardLayoutMap, WithoutAKeymapEveryKeyIsItsUsPosition) {
    const KeyboardLayoutMap map;
    for (unsigned code : characterKeys()) EXPECT_EQ(map.virtualKey(keycodeOf(code)), usVirtualKeyAtPosition(code)) << code;
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_SPACE)), 0x20u);
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_BACKSPACE)), 0x08u);
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_DELETE)), 0x2Eu);
    EXPECT_EQ(map.virtualKey(keycodeOf(KEY_PROG1)), 0xFFu);
}

// A real X server (the test runs under xvfb-run), its keymap set as a user would.
class X11LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
    }
    static void setLayout(const std::string& layout) {
        const std::string command = "setxkbmap -layout '" + layout + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // Hands every pending event to the layout, as the capture's event loop does.
    void deliverEvents(X11KeyboardLayout& layout) {
        XSync(display, False);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            layout.handleEvent(event);
        }
    }
    Display* display = nullptr;
};

struct LayoutCase {
    const char* layout;
    int group;             // the active group, for keymaps with two
    bool lettersAsOnUs;    // non-Latin: each letter key keeps its US code, and so its pan
    std::map<unsigned, std::uint32_t> expected;  // evdev code -> code, where the layout decides
};

TEST_F(X11LayoutTest, EveryCharacterKeyHasItsOwnCodeOnEachLayout) {
    const LayoutCase cases[] = {
        {"us", 0, true, {{KEY_Q, 0x51}, {KEY_1, 0x31}, {KEY_SEMICOLON, 0xBA}, {KEY_SLASH, 0xBF}}},
        {"ru", 0, true, {{KEY_Q, 0x51}, {KEY_H, 0x48}, {KEY_2, 0x32}, {KEY_9, 0x39}}},
        {"fr", 0, false, {{KEY_Q, 0x41}, {KEY_A, 0x51}, {KEY_W, 0x5A}, {KEY_SEMICOLON, 0x4D},
                          {KEY_2, 0x32}, {KEY_6, 0x36}, {KEY_9, 0x39}, {KEY_0, 0x30}}},
        {"de", 0, false, {{KEY_Y, 0x5A}, {KEY_Z, 0x59}, {KEY_SLASH, 0xBD}, {KEY_1, 0x31}}},
        {"us,ru", 0, true, {{KEY_Q, 0x51}, {KEY_SEMICOLON, 0xBA}}},
        {"us,ru", 1, true, {{KEY_Q, 0x51}, {KEY_2, 0x32}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " group " + std::to_string(c.group));
        setLayout(c.layout);
        XkbLockGroup(display, XkbUseCoreKbd, c.group);
        XSync(display, False);
        const X11KeyboardLayout layout(display);
        ASSERT_EQ(layout.group(), c.group);

        std::map<std::uint32_t, unsigned> owner;
        for (unsigned code : characterKeys()) {
            const std::uint32_t vk = layout.virtualKey(keycodeOf(code));
            EXPECT_NE(vk, 0xFFu) << "evdev " << code;
            const auto [at, added] = owner.emplace(vk, code);
            EXPECT_TRUE(added) << "evdev " << code << " and " << at->second << " share 0x" << std::hex << vk;
            const std::uint32_t us = usVirtualKeyAtPosition(code);
            if (c.lettersAsOnUs && us >= 0x41 && us <= 0x5A) {
                EXPECT_EQ(vk, us) << "letter at evdev " << code;
            }
        }
        for (const auto& [code, vk] : c.expected)
            EXPECT_EQ(layout.virtualKey(keycodeOf(code)), vk) << "evdev " << code;
    }
    XkbLockGroup(display, XkbUseCoreKbd, 0);
}

TEST_F(X11LayoutTest, FollowsALayoutChangeAndAGroupSwitchWhileRunning) {
    setLayout("us,fr");
    XkbLockGroup(display, XkbUseCoreKbd, 0);
    XSync(display, False);
    X11KeyboardLayout layout(display);
    deliverEvents(layout);
    EXPECT_EQ(layout.virtualKey(keycodeOf(KEY_Q)), 0x51u);

    XkbLockGroup(display, XkbUseCoreKbd, 1);
    deliverEvents(layout);
    EXPECT_EQ(layout.virtualKey(keycodeOf(KEY_Q)), 0x41u) << "fr is active";

    setLayout("de");
    deliverEvents(layout);
    EXPECT_EQ(layout.virtualKey(keycodeOf(KEY_Y)), 0x5Au) << "the new keymap";
    setLayout("us");
}

}  // namespace
}  // namespace tocko::host::linux_backend
