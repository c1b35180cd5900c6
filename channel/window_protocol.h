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

// Events from the host to the application library.
inline constexpr std::string_view kKeyboardEvent = "keyboardEvent";
inline constexpr std::string_view kMouseEvent = "mouseEvent";
inline constexpr std::string_view kTrayEnabledChanged = "trayEnabledChanged";
inline constexpr std::string_view kControllerAvailability = "controllerAvailability";

// Error replies of the host.
inline constexpr std::string_view kInvalidArgument = "invalid_argument";
inline constexpr std::string_view kExpectedBoolean = "Expected a boolean value.";
inline constexpr std::string_view kExpectedDouble = "Expected a double value.";
inline constexpr std::string_view kStartupFailed = "startup_failed";
inline constexpr std::string_view kStartupFailedMessage = "Could not update the Windows startup setting.";

}  // namespace tocko::channel::window
