#include "keys/key_positions.h"

#include <array>

namespace tocko::keys {

namespace {

struct Row {
    std::string_view name;  // empty for a key that manifests cannot name
    KeyPosition position;
    unsigned evdevCode;
    int uiohookCode;  // 0 for a key libuiohook does not report
};

// One row a key, in the order of the evdev codes' rows of the kernel's header. Left and right
// modifiers stay apart, as the low-level hooks report them. Where two keys share a US code (the
// keypad's Enter and the main one), the first named row names the position.
constexpr Row kRows[] = {
    {"Escape", 0x1B, 1, 0x0001},  // KEY_ESC
    {"Digit1", 0x31, 2, 0x0002},  // KEY_1
    {"Digit2", 0x32, 3, 0x0003},  // KEY_2
    {"Digit3", 0x33, 4, 0x0004},  // KEY_3
    {"Digit4", 0x34, 5, 0x0005},  // KEY_4
    {"Digit5", 0x35, 6, 0x0006},  // KEY_5
    {"Digit6", 0x36, 7, 0x0007},  // KEY_6
    {"Digit7", 0x37, 8, 0x0008},  // KEY_7
    {"Digit8", 0x38, 9, 0x0009},  // KEY_8
    {"Digit9", 0x39, 10, 0x000A},  // KEY_9
    {"Digit0", 0x30, 11, 0x000B},  // KEY_0
    {"Minus", 0xBD, 12, 0x000C},  // KEY_MINUS
    {"Equal", 0xBB, 13, 0x000D},  // KEY_EQUAL
    {"Backspace", 0x08, 14, 0x000E},  // KEY_BACKSPACE
    {"Tab", 0x09, 15, 0x000F},  // KEY_TAB
    {"KeyQ", 0x51, 16, 0x0010},  // KEY_Q
    {"KeyW", 0x57, 17, 0x0011},  // KEY_W
    {"KeyE", 0x45, 18, 0x0012},  // KEY_E
    {"KeyR", 0x52, 19, 0x0013},  // KEY_R
    {"KeyT", 0x54, 20, 0x0014},  // KEY_T
    {"KeyY", 0x59, 21, 0x0015},  // KEY_Y
    {"KeyU", 0x55, 22, 0x0016},  // KEY_U
    {"KeyI", 0x49, 23, 0x0017},  // KEY_I
    {"KeyO", 0x4F, 24, 0x0018},  // KEY_O
    {"KeyP", 0x50, 25, 0x0019},  // KEY_P
    {"BracketLeft", 0xDB, 26, 0x001A},  // KEY_LEFTBRACE
    {"BracketRight", 0xDD, 27, 0x001B},  // KEY_RIGHTBRACE
    {"Enter", 0x0D, 28, 0x001C},  // KEY_ENTER
    {"ControlLeft", 0xA2, 29, 0x001D},  // KEY_LEFTCTRL
    {"KeyA", 0x41, 30, 0x001E},  // KEY_A
    {"KeyS", 0x53, 31, 0x001F},  // KEY_S
    {"KeyD", 0x44, 32, 0x0020},  // KEY_D
    {"KeyF", 0x46, 33, 0x0021},  // KEY_F
    {"KeyG", 0x47, 34, 0x0022},  // KEY_G
    {"KeyH", 0x48, 35, 0x0023},  // KEY_H
    {"KeyJ", 0x4A, 36, 0x0024},  // KEY_J
    {"KeyK", 0x4B, 37, 0x0025},  // KEY_K
    {"KeyL", 0x4C, 38, 0x0026},  // KEY_L
    {"Semicolon", 0xBA, 39, 0x0027},  // KEY_SEMICOLON
    {"Quote", 0xDE, 40, 0x0028},  // KEY_APOSTROPHE
    {"Backquote", 0xC0, 41, 0x0029},  // KEY_GRAVE
    {"ShiftLeft", 0xA0, 42, 0x002A},  // KEY_LEFTSHIFT
    {"Backslash", 0xDC, 43, 0x002B},  // KEY_BACKSLASH
    {"KeyZ", 0x5A, 44, 0x002C},  // KEY_Z
    {"KeyX", 0x58, 45, 0x002D},  // KEY_X
    {"KeyC", 0x43, 46, 0x002E},  // KEY_C
    {"KeyV", 0x56, 47, 0x002F},  // KEY_V
    {"KeyB", 0x42, 48, 0x0030},  // KEY_B
    {"KeyN", 0x4E, 49, 0x0031},  // KEY_N
    {"KeyM", 0x4D, 50, 0x0032},  // KEY_M
    {"Comma", 0xBC, 51, 0x0033},  // KEY_COMMA
    {"Period", 0xBE, 52, 0x0034},  // KEY_DOT
    {"Slash", 0xBF, 53, 0x0035},  // KEY_SLASH
    {"ShiftRight", 0xA1, 54, 0x0036},  // KEY_RIGHTSHIFT
    {"NumpadMultiply", 0x6A, 55, 0x0037},  // KEY_KPASTERISK
    {"AltLeft", 0xA4, 56, 0x0038},  // KEY_LEFTALT
    {"Space", 0x20, 57, 0x0039},  // KEY_SPACE
    {"CapsLock", 0x14, 58, 0x003A},  // KEY_CAPSLOCK
    {"F1", 0x70, 59, 0x003B},  // KEY_F1
    {"F2", 0x71, 60, 0x003C},  // KEY_F2
    {"F3", 0x72, 61, 0x003D},  // KEY_F3
    {"F4", 0x73, 62, 0x003E},  // KEY_F4
    {"F5", 0x74, 63, 0x003F},  // KEY_F5
    {"F6", 0x75, 64, 0x0040},  // KEY_F6
    {"F7", 0x76, 65, 0x0041},  // KEY_F7
    {"F8", 0x77, 66, 0x0042},  // KEY_F8
    {"F9", 0x78, 67, 0x0043},  // KEY_F9
    {"F10", 0x79, 68, 0x0044},  // KEY_F10
    {"NumLock", 0x90, 69, 0x0045},  // KEY_NUMLOCK
    {"ScrollLock", 0x91, 70, 0x0046},  // KEY_SCROLLLOCK
    {"Numpad7", 0x67, 71, 0x0047},  // KEY_KP7
    {"Numpad8", 0x68, 72, 0x0048},  // KEY_KP8
    {"Numpad9", 0x69, 73, 0x0049},  // KEY_KP9
    {"NumpadSubtract", 0x6D, 74, 0x004A},  // KEY_KPMINUS
    {"Numpad4", 0x64, 75, 0x004B},  // KEY_KP4
    {"Numpad5", 0x65, 76, 0x004C},  // KEY_KP5
    {"Numpad6", 0x66, 77, 0x004D},  // KEY_KP6
    {"NumpadAdd", 0x6B, 78, 0x004E},  // KEY_KPPLUS
    {"Numpad1", 0x61, 79, 0x004F},  // KEY_KP1
    {"Numpad2", 0x62, 80, 0x0050},  // KEY_KP2
    {"Numpad3", 0x63, 81, 0x0051},  // KEY_KP3
    {"Numpad0", 0x60, 82, 0x0052},  // KEY_KP0
    {"NumpadDecimal", 0x6E, 83, 0x0053},  // KEY_KPDOT
    {"", 0xF3, 85, 0x0000},  // KEY_ZENKAKUHANKAKU
    {"", 0xE2, 86, 0x0000},  // KEY_102ND
    {"F11", 0x7A, 87, 0x0057},  // KEY_F11
    {"F12", 0x7B, 88, 0x0058},  // KEY_F12
    {"", 0xC1, 89, 0x0000},  // KEY_RO
    {"", 0x1C, 92, 0x0000},  // KEY_HENKAN
    {"", 0xF2, 93, 0x0000},  // KEY_KATAKANAHIRAGANA
    {"", 0x1D, 94, 0x0000},  // KEY_MUHENKAN
    {"", 0xC2, 95, 0x0000},  // KEY_KPJPCOMMA
    {"NumpadEnter", 0x0D, 96, 0x0E1C},  // KEY_KPENTER
    {"ControlRight", 0xA3, 97, 0x0E1D},  // KEY_RIGHTCTRL
    {"NumpadDivide", 0x6F, 98, 0x0E35},  // KEY_KPSLASH
    {"PrintScreen", 0x2C, 99, 0x0E37},  // KEY_SYSRQ
    {"AltRight", 0xA5, 100, 0x0E38},  // KEY_RIGHTALT
    {"Home", 0x24, 102, 0x0E47},  // KEY_HOME
    {"ArrowUp", 0x26, 103, 0xE048},  // KEY_UP
    {"PageUp", 0x21, 104, 0x0E49},  // KEY_PAGEUP
    {"ArrowLeft", 0x25, 105, 0xE04B},  // KEY_LEFT
    {"ArrowRight", 0x27, 106, 0xE04D},  // KEY_RIGHT
    {"End", 0x23, 107, 0x0E4F},  // KEY_END
    {"ArrowDown", 0x28, 108, 0xE050},  // KEY_DOWN
    {"PageDown", 0x22, 109, 0x0E51},  // KEY_PAGEDOWN
    {"Insert", 0x2D, 110, 0x0E52},  // KEY_INSERT
    {"Delete", 0x2E, 111, 0x0E53},  // KEY_DELETE
    {"", 0xAD, 113, 0x0000},  // KEY_MUTE
    {"", 0xAE, 114, 0x0000},  // KEY_VOLUMEDOWN
    {"", 0xAF, 115, 0x0000},  // KEY_VOLUMEUP
    {"", 0x92, 117, 0x0000},  // KEY_KPEQUAL
    {"Pause", 0x13, 119, 0x0E45},  // KEY_PAUSE
    {"", 0x6C, 121, 0x0000},  // KEY_KPCOMMA
    {"", 0x15, 122, 0x0000},  // KEY_HANGEUL
    {"", 0x19, 123, 0x0000},  // KEY_HANJA
    {"MetaLeft", 0x5B, 125, 0x0E5B},  // KEY_LEFTMETA
    {"MetaRight", 0x5C, 126, 0x0E5C},  // KEY_RIGHTMETA
    {"ContextMenu", 0x5D, 127, 0x0E5D},  // KEY_COMPOSE
    {"", 0xA9, 128, 0x0000},  // KEY_STOP
    {"", 0x2F, 138, 0x0000},  // KEY_HELP
    {"", 0xB7, 140, 0x0000},  // KEY_CALC
    {"", 0x5F, 142, 0x0000},  // KEY_SLEEP
    {"", 0xB4, 155, 0x0000},  // KEY_MAIL
    {"", 0xAB, 156, 0x0000},  // KEY_BOOKMARKS
    {"", 0xB6, 157, 0x0000},  // KEY_COMPUTER
    {"", 0xA6, 158, 0x0000},  // KEY_BACK
    {"", 0xA7, 159, 0x0000},  // KEY_FORWARD
    {"", 0xB0, 163, 0x0000},  // KEY_NEXTSONG
    {"", 0xB3, 164, 0x0000},  // KEY_PLAYPAUSE
    {"", 0xB1, 165, 0x0000},  // KEY_PREVIOUSSONG
    {"", 0xB2, 166, 0x0000},  // KEY_STOPCD
    {"", 0xAC, 172, 0x0000},  // KEY_HOMEPAGE
    {"", 0xA8, 173, 0x0000},  // KEY_REFRESH
    {"", 0x7C, 183, 0x0000},  // KEY_F13
    {"", 0x7D, 184, 0x0000},  // KEY_F14
    {"", 0x7E, 185, 0x0000},  // KEY_F15
    {"", 0x7F, 186, 0x0000},  // KEY_F16
    {"", 0x80, 187, 0x0000},  // KEY_F17
    {"", 0x81, 188, 0x0000},  // KEY_F18
    {"", 0x82, 189, 0x0000},  // KEY_F19
    {"", 0x83, 190, 0x0000},  // KEY_F20
    {"", 0x84, 191, 0x0000},  // KEY_F21
    {"", 0x85, 192, 0x0000},  // KEY_F22
    {"", 0x86, 193, 0x0000},  // KEY_F23
    {"", 0x87, 194, 0x0000},  // KEY_F24
    {"", 0xAA, 217, 0x0000},  // KEY_SEARCH
    {"", 0xB5, 226, 0x0000},  // KEY_MEDIA
};

// X keycodes stop at 255, and are the evdev codes shifted by 8.
constexpr unsigned kEvdevCodeCount = 248;

constexpr std::array<std::uint8_t, kEvdevCodeCount> byEvdevCode() {
    std::array<std::uint8_t, kEvdevCodeCount> table{};
    for (const Row& row : kRows) table[row.evdevCode] = row.position;
    return table;
}
constexpr auto kByEvdevCode = byEvdevCode();

}  // namespace

std::string_view keyPositionName(KeyPosition position) {
    for (const Row& row : kRows) {
        if (row.position == position && position != 0 && !row.name.empty()) return row.name;
    }
    return {};
}

std::optional<KeyPosition> keyPositionNamed(std::string_view name) {
    for (const Row& row : kRows) {
        if (!name.empty() && row.name == name) return row.position;
    }
    return std::nullopt;
}

std::optional<KeyPosition> keyPositionOfUiohookCode(int code) {
    for (const Row& row : kRows) {
        if (row.uiohookCode == code && code != 0) return row.position;
    }
    return std::nullopt;
}

std::uint32_t usVirtualKeyAtEvdevCode(unsigned evdevCode) {
    return evdevCode < kByEvdevCode.size() ? kByEvdevCode[evdevCode] : 0;
}

}  // namespace tocko::keys
