#pragma once
// The application's side of the window channel: every call the application makes on the host
// and the receiver of the host's events, over one process-wide channel "tockotap/window".
//
// Nothing here catches: a failed call completes with WindowChannelError (the host's code and
// message), or with WindowMethodNotImplemented when nobody answers the method, also before a
// messenger is attached.

#include "app/window/window_channel_error.h"
#include "channel/binary_messenger.h"
#include "channel/key_event.h"
#include "channel/value.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tocko {

// A program that has a window now, as the host lists it for the quiet rules.
struct WindowProgram {
    QString name;      // executable name
    QString title;     // its window's title
    QByteArray icon;   // PNG; empty when the window has none

    bool operator==(const WindowProgram&) const = default;
};

// The quiet rules as the host applies them: the sounds keep quiet while one of them holds.
struct QuietRules {
    bool whileFullscreen = true;
    QStringList programs;  // executable names, each once
    bool inPasswordFields = true;

    bool operator==(const QuietRules&) const = default;
};

class WindowsWindow {
public:
    using EventHandler = std::function<void(const channel::MethodCall& event)>;
    using KeyEventHandler = std::function<void(const channel::KeyEvent& event)>;

    WindowsWindow() = delete;

    // Connects the channel to the application's endpoint; nullptr disconnects. Once the link is
    // closed, calls fail as not implemented; a call still waiting for its reply when the link
    // closes never completes. An installed event handler carries over.
    static void attach(const channel::BinaryMessenger* messenger);

    static QCoro::Task<> close();
    static QCoro::Task<> minimize();
    static QCoro::Task<> toggleMaximize();
    static QCoro::Task<> startDrag();
    static QCoro::Task<> setGlobalInputEnabled(bool enabled);
    static QCoro::Task<> setMouseHookEnabled(bool enabled);
    static QCoro::Task<> setStartOnStartup(bool enabled);
    // A null answer reads as false.
    static QCoro::Task<bool> getStartOnStartup();
    static QCoro::Task<> setVibration(double intensity);
    // setVibration for every key press: sent without waiting, since nothing reads its answer,
    // so none is encoded or travels back. Without a channel nothing is sent.
    static void pulseVibration(double intensity);
    static QCoro::Task<> setQuietRules(QuietRules quiet);
    // Empty text switches the shortcut off.
    static QCoro::Task<> setMuteShortcut(const QString& chord);
    static QCoro::Task<> pauseMuteShortcut(bool paused);
    // Entries the host sends malformed are left out.
    static QCoro::Task<QList<WindowProgram>> listWindowPrograms();

    // Installs the receiver of host events, or removes it when empty; takes effect at once. Each
    // event is answered with null once the handler returns, or with an "event_failed" error when
    // it throws; the host reads neither. Key events in their fixed form go to keyHandler when one
    // is given (read without allocating), all others to handler.
    static void setEventHandler(EventHandler handler, KeyEventHandler keyHandler = {});
};

}  // namespace tocko
