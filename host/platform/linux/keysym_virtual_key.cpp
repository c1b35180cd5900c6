#include "host/platform/linux/keysym_virtual_key.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

namespace tocko::host::linux_backend {

namespace {
struct Mapping {
    unsigned long keysym;
    std::uint32_t virtualKey;
};

// Sorted by keysym for the binary search. Low-level hooks report the left and right modifiers
// apart, so they do here too.
constexpr Mapping kMappings[] = {
    {XK_space, 0x20}, {XK_apostrophe, 0xDE}, {XK_comma, 0xBC}, {XK_minus, 0xBD}, {XK_period, 0xBE},
    {XK_slash, 0xBF}, {XK_semicolon, 0xBA}, {XK_less, 0xE2}, {XK_equal, 0xBB},
    {XK_bracketleft, 0xDB}, {XK_backslash, 0xDC}, {XK_bracketright, 0xDD}, {XK_grave, 0xC0},
    {XK_ISO_Left_Tab, 0x09}, {XK_BackSpace, 0x08}, {XK_Tab, 0x09}, {XK_Clear, 0x0C},
    {XK_Return, 0x0D}, {XK_Pause, 0x13}, {XK_Scroll_Lock, 0x91}, {XK_Sys_Req, 0x2C},
    {XK_Escape, 0x1B}, {XK_Home, 0x24}, {XK_Left, 0x25}, {XK_Up, 0x26}, {XK_Right, 0x27},
    {XK_Down, 0x28}, {XK_Prior, 0x21}, {XK_Next, 0x22}, {XK_End, 0x23}, {XK_Select, 0x29},
    {XK_Print, 0x2C}, {XK_Execute, 0x2B}, {XK_Insert, 0x2D}, {XK_Menu, 0x5D}, {XK_Help, 0x2F},
    {XK_Break, 0x13}, {XK_Num_Lock, 0x90}, {XK_KP_Enter, 0x0D}, {XK_KP_Home, 0x24},
    {XK_KP_Left, 0x25}, {XK_KP_Up, 0x26}, {XK_KP_Right, 0x27}, {XK_KP_Down, 0x28},
    {XK_KP_Prior, 0x21}, {XK_KP_Next, 0x22}, {XK_KP_End, 0x23}, {XK_KP_Begin, 0x0C},
    {XK_KP_Insert, 0x2D}, {XK_KP_Delete, 0x2E}, {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B},
    {XK_KP_Separator, 0x6C}, {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E}, {XK_KP_Divide, 0x6F},
    {XK_KP_Equal, 0x92}, {XK_Shift_L, 0xA0}, {XK_Shift_R, 0xA1}, {XK_Control_L, 0xA2},
    {XK_Control_R, 0xA3}, {XK_Caps_Lock, 0x14}, {XK_Meta_L, 0xA4}, {XK_Meta_R, 0xA5},
    {XK_Alt_L, 0xA4}, {XK_Alt_R, 0xA5}, {XK_Super_L, 0x5B}, {XK_Super_R, 0x5C}, {XK_Delete, 0x2E},
    {XF86XK_Standby, 0x5F}, {XF86XK_AudioLowerVolume, 0xAE}, {XF86XK_AudioMute, 0xAD},
    {XF86XK_AudioRaiseVolume, 0xAF}, {XF86XK_AudioPlay, 0xB3}, {XF86XK_AudioStop, 0xB2},
    {XF86XK_AudioPrev, 0xB1}, {XF86XK_AudioNext, 0xB0}, {XF86XK_HomePage, 0xAC},
    {XF86XK_Mail, 0xB4}, {XF86XK_Search, 0xAA}, {XF86XK_Back, 0xA6}, {XF86XK_Forward, 0xA7},
    {XF86XK_Stop, 0xA9}, {XF86XK_Refresh, 0xA8}, {XF86XK_Favorites, 0xAB},
    {XF86XK_AudioMedia, 0xB5},
};

constexpr bool sortedByKeysym() {
    for (std::size_t i = 1; i < std::size(kMappings); ++i)
        if (kMappings[i - 1].keysym >= kMappings[i].keysym) return false;
    return true;
}
static_assert(sortedByKeysym());

bool within(unsigned long keysym, unsigned long first, unsigned long last) {
    return keysym >= first && keysym <= last;
}
}  // namespace

std::uint32_t virtualKeyForKeysym(unsigned long keysym) {
    if (within(keysym, XK_a, XK_z)) return 0x41 + (keysym - XK_a);
    if (within(keysym, XK_A, XK_Z)) return 0x41 + (keysym - XK_A);
    if (within(keysym, XK_0, XK_9)) return 0x30 + (keysym - XK_0);
    if (within(keysym, XK_KP_0, XK_KP_9)) return 0x60 + (keysym - XK_KP_0);
    if (within(keysym, XK_F1, XK_F24)) return 0x70 + (keysym - XK_F1);
    const auto* found = std::lower_bound(std::begin(kMappings), std::end(kMappings), keysym,
                                         [](const Mapping& m, unsigned long k) { return m.keysym < k; });
    if (found != std::end(kMappings) && found->keysym == keysym) return found->virtualKey;
    return kUnassignedVirtualKey;
}

}  // namespace tocko::host::linux_backend
