#include "keys/key_positions.h"

#include <algorithm>
#include <array>

namespace tocko::keys {

namespace {

struct Row {
    std::string_view name;  // empty for a key that manifests cannot name
    KeyPosition position;
    unsigned evdevCode;
};

// One row a key, in the order of the evdev codes' rows of the kernel's header. Left and right
// modifiers stay apart, as the low-level hooks report them. Where two keys share a US code (the
// keypad's Enter and the main one), the first named row names the position.
constexpr Row kRows[] = {
    {"Escape", 0x1B, 1},  // KEY_ESC
    {"Digit1", 0x31, 2},  // KEY_1
    {"Digit2", 0x32, 3},  // KEY_2
    {"Digit3", 0x33, 4},  // KEY_3
    {"Digit4", 0x34, 5},  // KEY_4
    {"Digit5", 0x35, 6},  // KEY_5
    {"Digit6", 0x36, 7},  // KEY_6
    {"Digit7", 0x37, 8},  // KEY_7
    {"Digit8", 0x38, 9},  // KEY_8
    {"Digit9", 0x39, 10},  // KEY_9
    {"Digit0", 0x30, 11},  // KEY_0
    {"Minus", 0xBD, 12},  // KEY_MINUS
    {"Equal", 0xBB, 13},  // KEY_EQUAL
    {"Backspace", 0x08, 14},  // KEY_BACKSPACE
    {"Tab", 0x09, 15},  // KEY_TAB
    {"KeyQ", 0x51, 16},  // KEY_Q
    {"KeyW", 0x57, 17},  // KEY_W
    {"KeyE", 0x45, 18},  // KEY_E
    {"KeyR", 0x52, 19},  // KEY_R
    {"KeyT", 0x54, 20},  // KEY_T
    {"KeyY", 0x59, 21},  // KEY_Y
    {"KeyU", 0x55, 22},  // KEY_U
    {"KeyI", 0x49, 23},  // KEY_I
    {"KeyO", 0x4F, 24},  // KEY_O
    {"KeyP", 0x50, 25},  // KEY_P
    {"BracketLeft", 0xDB, 26},  // KEY_LEFTBRACE
    {"BracketRight", 0xDD, 27},  // KEY_RIGHTBRACE
    {"Enter", 0x0D, 28},  // KEY_ENTER
    {"ControlLeft", 0xA2, 29},  // KEY_LEFTCTRL
    {"KeyA", 0x41, 30},  // KEY_A
    {"KeyS", 0x53, 31},  // KEY_S
    {"KeyD", 0x44, 32},  // KEY_D
    {"KeyF", 0x46, 33},  // KEY_F
    {"KeyG", 0x47, 34},  // KEY_G
    {"KeyH", 0x48, 35},  // KEY_H
    {"KeyJ", 0x4A, 36},  // KEY_J
    {"KeyK", 0x4B, 37},  // KEY_K
    {"KeyL", 0x4C, 38},  // KEY_L
    {"Semicolon", 0xBA, 39},  // KEY_SEMICOLON
    {"Quote", 0xDE, 40},  // KEY_APOSTROPHE
    {"Backquote", 0xC0, 41},  // KEY_GRAVE
    {"ShiftLeft", 0xA0, 42},  // KEY_LEFTSHIFT
    {"Backslash", 0xDC, 43},  // KEY_BACKSLASH
    {"KeyZ", 0x5A, 44},  // KEY_Z
    {"KeyX", 0x58, 45},  // KEY_X
    {"KeyC", 0x43, 46},  // KEY_C
    {"KeyV", 0x56, 47},  // KEY_V
    {"KeyB", 0x42, 48},  // KEY_B
    {"KeyN", 0x4E, 49},  // KEY_N
    {"KeyM", 0x4D, 50},  // KEY_M
    {"Comma", 0xBC, 51},  // KEY_COMMA
    {"Period", 0xBE, 52},  // KEY_DOT
    {"Slash", 0xBF, 53},  // KEY_SLASH
    {"ShiftRight", 0xA1, 54},  // KEY_RIGHTSHIFT
    {"NumpadMultiply", 0x6A, 55},  // KEY_KPASTERISK
    {"AltLeft", 0xA4, 56},  // KEY_LEFTALT
    {"Space", 0x20, 57},  // KEY_SPACE
    {"CapsLock", 0x14, 58},  // KEY_CAPSLOCK
    {"F1", 0x70, 59},  // KEY_F1
    {"F2", 0x71, 60},  // KEY_F2
    {"F3", 0x72, 61},  // KEY_F3
    {"F4", 0x73, 62},  // KEY_F4
    {"F5", 0x74, 63},  // KEY_F5
    {"F6", 0x75, 64},  // KEY_F6
    {"F7", 0x76, 65},  // KEY_F7
    {"F8", 0x77, 66},  // KEY_F8
    {"F9", 0x78, 67},  // KEY_F9
    {"F10", 0x79, 68},  // KEY_F10
    {"NumLock", 0x90, 69},  // KEY_NUMLOCK
    {"ScrollLock", 0x91, 70},  // KEY_SCROLLLOCK
    {"Numpad7", 0x67, 71},  // KEY_KP7
    {"Numpad8", 0x68, 72},  // KEY_KP8
    {"Numpad9", 0x69, 73},  // KEY_KP9
    {"NumpadSubtract", 0x6D, 74},  // KEY_KPMINUS
    {"Numpad4", 0x64, 75},  // KEY_KP4
    {"Numpad5", 0x65, 76},  // KEY_KP5
    {"Numpad6", 0x66, 77},  // KEY_KP6
    {"NumpadAdd", 0x6B, 78},  // KEY_KPPLUS
    {"Numpad1", 0x61, 79},  // KEY_KP1
    {"Numpad2", 0x62, 80},  // KEY_KP2
    {"Numpad3", 0x63, 81},  // KEY_KP3
    {"Numpad0", 0x60, 82},  // KEY_KP0
    {"NumpadDecimal", 0x6E, 83},  // KEY_KPDOT
    {"", 0xF3, 85},  // KEY_ZENKAKUHANKAKU
    {"IntlBackslash", 0xE2, 86},  // KEY_102ND
    {"F11", 0x7A, 87},  // KEY_F11
    {"F12", 0x7B, 88},  // KEY_F12
    {"", 0xC1, 89},  // KEY_RO
    {"", 0x1C, 92},  // KEY_HENKAN
    {"", 0xF2, 93},  // KEY_KATAKANAHIRAGANA
    {"", 0x1D, 94},  // KEY_MUHENKAN
    {"", 0xC2, 95},  // KEY_KPJPCOMMA
    {"NumpadEnter", 0x0D, 96},  // KEY_KPENTER
    {"ControlRight", 0xA3, 97},  // KEY_RIGHTCTRL
    {"NumpadDivide", 0x6F, 98},  // KEY_KPSLASH
    {"PrintScreen", 0x2C, 99},  // KEY_SYSRQ
    {"AltRight", 0xA5, 100},  // KEY_RIGHTALT
    {"Home", 0x24, 102},  // KEY_HOME
    {"ArrowUp", 0x26, 103},  // KEY_UP
    {"PageUp", 0x21, 104},  // KEY_PAGEUP
    {"ArrowLeft", 0x25, 105},  // KEY_LEFT
    {"ArrowRight", 0x27, 106},  // KEY_RIGHT
    {"End", 0x23, 107},  // KEY_END
    {"ArrowDown", 0x28, 108},  // KEY_DOWN
    {"PageDown", 0x22, 109},  // KEY_PAGEDOWN
    {"Insert", 0x2D, 110},  // KEY_INSERT
    {"Delete", 0x2E, 111},  // KEY_DELETE
    {"", 0xAD, 113},  // KEY_MUTE
    {"", 0xAE, 114},  // KEY_VOLUMEDOWN
    {"", 0xAF, 115},  // KEY_VOLUMEUP
    {"NumpadEqual", 0x92, 117},  // KEY_KPEQUAL
    {"Pause", 0x13, 119},  // KEY_PAUSE
    {"", 0x6C, 121},  // KEY_KPCOMMA
    {"", 0x15, 122},  // KEY_HANGEUL
    {"", 0x19, 123},  // KEY_HANJA
    {"MetaLeft", 0x5B, 125},  // KEY_LEFTMETA
    {"MetaRight", 0x5C, 126},  // KEY_RIGHTMETA
    {"ContextMenu", 0x5D, 127},  // KEY_COMPOSE
    {"", 0xA9, 128},  // KEY_STOP
    {"", 0x2F, 138},  // KEY_HELP
    {"", 0xB7, 140},  // KEY_CALC
    {"", 0x5F, 142},  // KEY_SLEEP
    {"", 0xB4, 155},  // KEY_MAIL
    {"", 0xAB, 156},  // KEY_BOOKMARKS
    {"", 0xB6, 157},  // KEY_COMPUTER
    {"", 0xA6, 158},  // KEY_BACK
    {"", 0xA7, 159},  // KEY_FORWARD
    {"", 0xB0, 163},  // KEY_NEXTSONG
    {"", 0xB3, 164},  // KEY_PLAYPAUSE
    {"", 0xB1, 165},  // KEY_PREVIOUSSONG
    {"", 0xB2, 166},  // KEY_STOPCD
    {"", 0xAC, 172},  // KEY_HOMEPAGE
    {"", 0xA8, 173},  // KEY_REFRESH
    {"F13", 0x7C, 183},  // KEY_F13
    {"F14", 0x7D, 184},  // KEY_F14
    {"F15", 0x7E, 185},  // KEY_F15
    {"F16", 0x7F, 186},  // KEY_F16
    {"F17", 0x80, 187},  // KEY_F17
    {"F18", 0x81, 188},  // KEY_F18
    {"F19", 0x82, 189},  // KEY_F19
    {"F20", 0x83, 190},  // KEY_F20
    {"F21", 0x84, 191},  // KEY_F21
    {"F22", 0x85, 192},  // KEY_F22
    {"F23", 0x86, 193},  // KEY_F23
    {"F24", 0x87, 194},  // KEY_F24
    {"", 0xAA, 217},  // KEY_SEARCH
    {"", 0xB5, 226},  // KEY_MEDIA
};

// The positions by libuiohook code, in the order Mechvibes packs' generic sounds are dealt out.
// Where one key has two codes (the navigation block as Windows numbers it, from 0xEE47), both
// name it.
struct UiohookCode {
    int code;
    KeyPosition position;
};
constexpr UiohookCode kUiohookCodes[] = {
    {0x0001, 0x1B},  // Escape
    {0x0002, 0x31},  // Digit1
    {0x0003, 0x32},  // Digit2
    {0x0004, 0x33},  // Digit3
    {0x0005, 0x34},  // Digit4
    {0x0006, 0x35},  // Digit5
    {0x0007, 0x36},  // Digit6
    {0x0008, 0x37},  // Digit7
    {0x0009, 0x38},  // Digit8
    {0x000A, 0x39},  // Digit9
    {0x000B, 0x30},  // Digit0
    {0x000C, 0xBD},  // Minus
    {0x000D, 0xBB},  // Equal
    {0x000E, 0x08},  // Backspace
    {0x000F, 0x09},  // Tab
    {0x0010, 0x51},  // KeyQ
    {0x0011, 0x57},  // KeyW
    {0x0012, 0x45},  // KeyE
    {0x0013, 0x52},  // KeyR
    {0x0014, 0x54},  // KeyT
    {0x0015, 0x59},  // KeyY
    {0x0016, 0x55},  // KeyU
    {0x0017, 0x49},  // KeyI
    {0x0018, 0x4F},  // KeyO
    {0x0019, 0x50},  // KeyP
    {0x001A, 0xDB},  // BracketLeft
    {0x001B, 0xDD},  // BracketRight
    {0x001C, 0x0D},  // Enter
    {0x001D, 0xA2},  // ControlLeft
    {0x001E, 0x41},  // KeyA
    {0x001F, 0x53},  // KeyS
    {0x0020, 0x44},  // KeyD
    {0x0021, 0x46},  // KeyF
    {0x0022, 0x47},  // KeyG
    {0x0023, 0x48},  // KeyH
    {0x0024, 0x4A},  // KeyJ
    {0x0025, 0x4B},  // KeyK
    {0x0026, 0x4C},  // KeyL
    {0x0027, 0xBA},  // Semicolon
    {0x0028, 0xDE},  // Quote
    {0x0029, 0xC0},  // Backquote
    {0x002A, 0xA0},  // ShiftLeft
    {0x002B, 0xDC},  // Backslash
    {0x002C, 0x5A},  // KeyZ
    {0x002D, 0x58},  // KeyX
    {0x002E, 0x43},  // KeyC
    {0x002F, 0x56},  // KeyV
    {0x0030, 0x42},  // KeyB
    {0x0031, 0x4E},  // KeyN
    {0x0032, 0x4D},  // KeyM
    {0x0033, 0xBC},  // Comma
    {0x0034, 0xBE},  // Period
    {0x0035, 0xBF},  // Slash
    {0x0036, 0xA1},  // ShiftRight
    {0x0037, 0x6A},  // NumpadMultiply
    {0x0038, 0xA4},  // AltLeft
    {0x0039, 0x20},  // Space
    {0x003A, 0x14},  // CapsLock
    {0x003B, 0x70},  // F1
    {0x003C, 0x71},  // F2
    {0x003D, 0x72},  // F3
    {0x003E, 0x73},  // F4
    {0x003F, 0x74},  // F5
    {0x0040, 0x75},  // F6
    {0x0041, 0x76},  // F7
    {0x0042, 0x77},  // F8
    {0x0043, 0x78},  // F9
    {0x0044, 0x79},  // F10
    {0x0045, 0x90},  // NumLock
    {0x0046, 0x91},  // ScrollLock
    {0x0047, 0x67},  // Numpad7
    {0x0048, 0x68},  // Numpad8
    {0x0049, 0x69},  // Numpad9
    {0x004A, 0x6D},  // NumpadSubtract
    {0x004B, 0x64},  // Numpad4
    {0x004C, 0x65},  // Numpad5
    {0x004D, 0x66},  // Numpad6
    {0x004E, 0x6B},  // NumpadAdd
    {0x004F, 0x61},  // Numpad1
    {0x0050, 0x62},  // Numpad2
    {0x0051, 0x63},  // Numpad3
    {0x0052, 0x60},  // Numpad0
    {0x0053, 0x6E},  // NumpadDecimal
    {0x0057, 0x7A},  // F11
    {0x0058, 0x7B},  // F12
    {0x0E1C, 0x0D},  // NumpadEnter
    {0x0E1D, 0xA3},  // ControlRight
    {0x0E35, 0x6F},  // NumpadDivide
    {0x0E37, 0x2C},  // PrintScreen
    {0x0E38, 0xA5},  // AltRight
    {0x0E45, 0x13},  // Pause
    {0x0E47, 0x24},  // Home
    {0xE048, 0x26},  // ArrowUp
    {0x0E49, 0x21},  // PageUp
    {0xE04B, 0x25},  // ArrowLeft
    {0xE04D, 0x27},  // ArrowRight
    {0x0E4F, 0x23},  // End
    {0xE050, 0x28},  // ArrowDown
    {0x0E51, 0x22},  // PageDown
    {0x0E52, 0x2D},  // Insert
    {0x0E53, 0x2E},  // Delete
    {0x0E5B, 0x5B},  // MetaLeft
    {0x0E5C, 0x5C},  // MetaRight
    {0x0E5D, 0x5D},  // ContextMenu
    {0x005B, 0x7C},  // F13
    {0x005C, 0x7D},  // F14
    {0x005D, 0x7E},  // F15
    {0x0063, 0x7F},  // F16
    {0x0064, 0x80},  // F17
    {0x0065, 0x81},  // F18
    {0x0066, 0x82},  // F19
    {0x0067, 0x83},  // F20
    {0x0068, 0x84},  // F21
    {0x0069, 0x85},  // F22
    {0x006A, 0x86},  // F23
    {0x006B, 0x87},  // F24
    {0x0E0D, 0x92},  // NumpadEqual
    {0x0E56, 0xE2},  // IntlBackslash
    {0xEE52, 0x2D},  // Insert
    {0xEE53, 0x2E},  // Delete
    {0xEE47, 0x24},  // Home
    {0xEE4F, 0x23},  // End
    {0xEE49, 0x21},  // PageUp
    {0xEE51, 0x22},  // PageDown
    {0xEE48, 0x26},  // ArrowUp
    {0xEE4B, 0x25},  // ArrowLeft
    {0xEE4D, 0x27},  // ArrowRight
    {0xEE50, 0x28},  // ArrowDown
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
    for (const UiohookCode& entry : kUiohookCodes) {
        if (entry.code == code) return entry.position;
    }
    return std::nullopt;
}

std::vector<KeyPosition> uiohookKeyPositions() {
    std::vector<KeyPosition> positions;
    for (const UiohookCode& entry : kUiohookCodes) {
        if (std::find(positions.begin(), positions.end(), entry.position) == positions.end())
            positions.push_back(entry.position);
    }
    return positions;
}

std::uint32_t usVirtualKeyAtEvdevCode(unsigned evdevCode) {
    return evdevCode < kByEvdevCode.size() ? kByEvdevCode[evdevCode] : 0;
}

}  // namespace tocko::keys
