#pragma once
// The names and fixed texts of the window channel between the host and the application library.
// Both sides compare method names exactly and case-sensitively, so they share these constants.

#include <string_view>

namespace tocko::channel::window {

inline constexpr std::string_view kChannelName = "tockotap/window";

// Calls from the application library to the host.
inline constexpr std::string_view kStartDrag = "startDrag";
inline constexpr std::string_view kMinimize = "minimize";
inline constexpr std::string_view kToggleMaximize = "toggleMaximize";
inline constexpr std::string_view kClose = "close";
inline constexpr std::string_view kShowWindow = "showWindow";
inline constexpr std::string_view kQuit = "quit";
inline constexpr std::string_view kGetStartOnStartup = "getStartOnStartup";
inline constexpr std::string_view kSetStartOnStartup = "setStartOnStartup";
inline constexpr std::string_view kSetGlobalInputEnabled = "setGlobalInputEnabled";
inline constexpr std::string_view kSetMouseHookEnabled = "setMouseHookEnabled";
inline constexpr std::string_view kSetVibration = "setVibration";
// {"whileFullscreen": bool, "programs": [text], "inPasswordFields": bool}
inline constexpr std::string_view kSetQuietRules = "setQuietRules";
// The chord as text ("Ctrl+Alt+M"); empty text switches the shortcut off.
inline constexpr std::string_view kSetMuteShortcut = "setMuteShortcut";
// A bare boolean: true while the Settings field records a new chord, so pressing the current one
// there does not flip the sounds.
inline constexpr std::string_view kPauseMuteShortcut = "pauseMuteShortcut";
// Answers a list of {"icon": base64 PNG or empty, "name": executable name, "title": text}, one
// per program that has a window now.
inline constexpr std::string_view kListWindowPrograms = "listWindowPrograms";

// Events from the host to the application library.
inline constexpr std::string_view kKeyboardEvent = "keyboardEvent";
inline constexpr std::string_view kMouseEvent = "mouseEvent";
inline constexpr std::string_view kTrayEnabledChanged = "trayEnabledChanged";
inline constexpr std::string_view kControllerAvailability = "controllerAvailability";
// A bare boolean: a quiet rule started (true) or stopped (false) holding.
inline constexpr std::string_view kQuietChanged = "quietChanged";
// A bare boolean: the mute shortcut switched capture to this state.
inline constexpr std::string_view kMuteShortcutToggled = "muteShortcutToggled";

// Error replies of the host.
inline constexpr std::string_view kInvalidArgument = "invalid_argument";
inline constexpr std::string_view kExpectedBoolean = "Expected a boolean value.";
inline constexpr std::string_view kExpectedDouble = "Expected a double value.";
inline constexpr std::string_view kExpectedQuietRules =
    "Expected a map with whileFullscreen, programs and inPasswordFields.";
inline constexpr std::string_view kExpectedShortcut = "Expected a shortcut such as Ctrl+Alt+M, or empty text.";
inline constexpr std::string_view kStartupFailed = "startup_failed";
inline constexpr std::string_view kStartupFailedMessage = "Could not update the Windows startup setting.";

}  // namespace tocko::channel::window
