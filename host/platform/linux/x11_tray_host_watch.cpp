#include "host/platform/linux/x11_tray_host_watch.h"

#include <QSocketNotifier>

#include <cstdlib>
#include <string>
#include <utility>

namespace tocko::host::linux_backend {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t internAtom(xcb_connection_t* connection, const std::string& name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* connection, int screen) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; screens.rem > 0; ++index, xcb_screen_next(&screens))
        if (index == screen) return screens.data->root;
    return XCB_WINDOW_NONE;
}

xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    const Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

void watchStructure(xcb_connection_t* connection, xcb_window_t window) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Unchecked: a window already gone answers with an error event, which readEvents skips.
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace

std::unique_ptr<X11TrayHostWatch> X11TrayHostWatch::open(Changed changed) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11TrayHostWatch>(new X11TrayHostWatch(connection, screen, std::move(changed)));
}

X11TrayHostWatch::X11TrayHostWatch(xcb_connection_t* connection, int screen, Changed changed)
    : connection_(connection), changed_(std::move(changed)) {
    root_ = rootOf(connection_, screen);
    selection_ = internAtom(connection_, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    manager_ = internAtom(connection_, "MANAGER");
    // MANAGER is sent to the root window for the clients that watch its structure.
    watchStructure(connection_, root_);
    followOwner();
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &X11TrayHostWatch::readEvents);
    // Events read in while asking for the owner wait in the queue, where the socket shows nothing.
    readEvents();
}

X11TrayHostWatch::~X11TrayHostWatch() {
    notifier_.reset();
    xcb_disconnect(connection_);
}

void X11TrayHostWatch::followOwner() {
    // The owner may end between the question and the request to hear of its end: ask again until
    // the answer holds, so its destruction is never missed.
    for (;;) {
        owner_ = selectionOwner(connection_, selection_);
        if (owner_ == XCB_WINDOW_NONE) break;
        watchStructure(connection_, owner_);
        if (selectionOwner(connection_, selection_) == owner_) break;
    }
    xcb_flush(connection_);
}

void X11TrayHostWatch::readEvents() {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
        const Reply<xcb_generic_event_t> event(raw);
        const std::uint8_t type = event->response_type & 0x7f;
        bool hostChanged = false;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(raw);
            hostChanged = message->type == manager_ && message->data.data32[1] == selection_;
        } else if (type == XCB_DESTROY_NOTIFY) {
            hostChanged = reinterpret_cast<const xcb_destroy_notify_event_t*>(raw)->window == owner_;
        }
        if (!hostChanged) continue;
        followOwner();
        changed_(owner_ != XCB_WINDOW_NONE);
    }
    // The server went away: there is nothing more to hear.
    if (xcb_connection_has_error(connection_)) notifier_->setEnabled(false);
}

}  // namespace tocko::host::linux_backend
