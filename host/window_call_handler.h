#pragma once
// The host's side of the window channel: one dispatcher for every incoming call, with the exact
// names, argument checks and replies of the protocol. What a call does to the window, the
// hooks, the registration and the controller goes through WindowActions, which the main window
// implements; this code knows no platform, so the Linux and the Win32 host share it.

#include "channel/method_channel.h"
#include "channel/method_reply.h"
#include "channel/value.h"
#include "host/quiet_rules.h"
#include "host/window_focus.h"

#include <string>
#include <string_view>
#include <vector>

namespace tocko::host {

class WindowActions {
public:
    virtual ~WindowActions() = default;

    // Hands the pointer to the system's own move loop; returns when the drag is over.
    virtual void startDrag() = 0;
    virtual void minimize() = 0;
    virtual void toggleMaximize() = 0;
    // "close": the program keeps running in the tray.
    virtual void hideWindow() = 0;
    // "showWindow": restore and raise.
    virtual void showWindow() = 0;
    virtual void quit() = 0;
    // Any failure to read the registration reads as "not registered".
    virtual bool isStartupRegistered() = 0;
    // False when the registration could not be written or removed.
    virtual bool setStartupRegistered(bool enabled) = 0;
    virtual void setGlobalInputEnabled(bool enabled) = 0;
    virtual void setMouseHookEnabled(bool enabled) = 0;
    // One pulse at an intensity already clamped to 0..1; true when controller 0 took it.
    virtual bool vibrate(double intensity) = 0;
    virtual void setQuietRules(const QuietRules& rules) = 0;
    // False for text that names no shortcut; empty text switches it off.
    virtual bool setMuteShortcut(std::string_view chord) = 0;
    virtual void pauseMuteShortcut(bool paused) = 0;
    // One entry per program, in the desktop's window order.
    virtual std::vector<ProgramWindow> programWindows() = 0;
};

// Answers `call` exactly once through `reply`; events it causes go out on `channel` first.
// An error reply means nothing was done.
void HandleWindowCall(const channel::MethodCall& call, const channel::MethodReply& reply, WindowActions& actions,
                      channel::MethodChannel& channel);

// Makes HandleWindowCall the channel's call handler. `actions` must outlive the channel.
void InstallWindowCallHandler(channel::MethodChannel& channel, WindowActions& actions);

}  // namespace tocko::host
