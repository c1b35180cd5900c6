#include "host/platform/linux/x11_focus_watcher.h"

#include "host/platform/linux/x11_error_guard.h"

#include <QBuffer>
#include <QImage>
#include <QSocketNotifier>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

// After every Qt header: Xlib defines macros (None, Bool, Status) that Qt's headers also use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tocko::host::linux_backend {

namespace {
Atom atom(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

// A window property of 32-bit items (Xlib hands them out as longs); empty when absent.
std::vector<unsigned long> cardinals(Display* display, Window window, const char* name, Atom type,
                                     long maxItems = 1024) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, atom(display, name), 0, maxItems, False, type, &actualType, &format,
                           &items, &remaining, &data) == Success &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + items);
    }
    if (data) XFree(data);
    return values;
}

std::string textProperty(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, atom(display, name), 0, 1024, False, type, &actualType, &format,
                           &items, &remaining, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), items);
    if (data) XFree(data);
    return text;
}

// The executable's file name; a replaced executable reads "name (deleted)".
std::string executableName(unsigned long pid) {
    char target[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0) return {};
    std::string path(target, std::size_t(length));
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
    return path.substr(path.find_last_of('/') + 1);
}
}  // namespace

X11FocusWatcher::X11FocusWatcher(FocusChanged focusChanged, QObject* parent)
    : QObject(parent), focusChanged_(std::move(focusChanged)) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    // The focused window can close between its event and our query; that must not end the process.
    errorGuard_ = std::make_unique<X11ErrorGuard>(display_);
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &X11FocusWatcher::drainEvents);
    followActiveWindow();
}

X11FocusWatcher::~X11FocusWatcher() {
    notifier_.reset();
    if (!display_) return;
    XCloseDisplay(display_);
    errorGuard_.reset();
}

void X11FocusWatcher::drainEvents() {
    const Window root = DefaultRootWindow(display_);
    // Replies to our own queries (while following the active window, too) can pull events into
    // Xlib's queue without the socket turning readable again: the socket notifier would not call
    // again, and a focus change that came with a reply would wait for some unrelated event. So
    // this goes on until the queue is empty after the queries, not just until the socket is.
    while (display_ && XPending(display_) > 0) {
        bool activeChanged = false;
        bool stateChanged = false;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == PropertyNotify) {
                const XPropertyEvent& property = event.xproperty;
                if (property.window == root && property.atom == atom(display_, "_NET_ACTIVE_WINDOW"))
                    activeChanged = true;
                else if (property.window == active_ && property.atom == atom(display_, "_NET_WM_STATE"))
                    stateChanged = true;
            } else if (event.type == DestroyNotify && event.xdestroywindow.window == active_) {
                // Gone before the window manager named the next one: nothing has the focus meanwhile.
                active_ = 0;
                activeProgram_.clear();
                activeProcess_ = 0;
                stateChanged = true;
            }
        }
        if (activeChanged)
            followActiveWindow();
        else if (stateChanged)
            report();
    }
}

void X11FocusWatcher::followActiveWindow() {
    const Window window = activeWindow();
    if (window != active_ || !reportedOnce_) {
        if (active_) XSelectInput(display_, active_, NoEventMask);
        active_ = window;
        if (active_) XSelectInput(display_, active_, PropertyChangeMask | StructureNotifyMask);
        activeProgram_ = active_ ? programOf(active_) : std::string();
        activeProcess_ = active_ ? processOf(active_) : 0;
    }
    report();
}

void X11FocusWatcher::report() {
    const WindowFocus focus{activeProgram_, active_ && isFullscreen(active_), activeProcess_};
    if (reportedOnce_ && focus == reported_) return;
    reportedOnce_ = true;
    reported_ = focus;
    if (focusChanged_) focusChanged_(focus);
}

unsigned long X11FocusWatcher::activeWindow() const {
    const auto windows = cardinals(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
    return windows.empty() ? 0 : windows.front();
}

bool X11FocusWatcher::isFullscreen(unsigned long window) const {
    const Atom fullscreen = atom(display_, "_NET_WM_STATE_FULLSCREEN");
    for (unsigned long state : cardinals(display_, window, "_NET_WM_STATE", XA_ATOM))
        if (state == fullscreen) return true;
    return false;
}

std::uint32_t X11FocusWatcher::processOf(unsigned long window) const {
    const auto pid = cardinals(display_, window, "_NET_WM_PID", XA_CARDINAL, 1);
    return pid.empty() ? 0 : static_cast<std::uint32_t>(pid.front());
}

std::string X11FocusWatcher::programOf(unsigned long window) const {
    if (const std::uint32_t pid = processOf(window))
        if (std::string name = executableName(pid); !name.empty()) return name;
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint)) return {};
    std::string name = hint.res_class ? hint.res_class : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name;
}

std::string X11FocusWatcher::titleOf(unsigned long window) const {
    std::string title = textProperty(display_, window, "_NET_WM_NAME", atom(display_, "UTF8_STRING"));
    return title.empty() ? textProperty(display_, window, "WM_NAME", XA_STRING) : title;
}

// The icon nearest 32 pixels wide among those the window offers, as PNG in base64.
std::string X11FocusWatcher::iconOf(unsigned long window) const {
    const auto data = cardinals(display_, window, "_NET_WM_ICON", XA_CARDINAL, 1 << 20);
    std::size_t best = data.size();
    for (std::size_t at = 0; at + 2 <= data.size();) {
        const unsigned long width = data[at], height = data[at + 1];
        if (width == 0 || height == 0 || width > 1024 || height > 1024 || at + 2 + width * height > data.size()) break;
        if (best == data.size() || std::labs(long(width) - 32) < std::labs(long(data[best]) - 32)) best = at;
        at += 2 + width * height;
    }
    if (best == data.size()) return {};
    const int width = int(data[best]), height = int(data[best + 1]);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = QRgb(data[best + 2 + std::size_t(y) * width + x] & 0xFFFFFFFFu);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toBase64().toStdString();
}

std::vector<ProgramWindow> X11FocusWatcher::programWindows() {
    std::vector<ProgramWindow> programs;
    if (!display_) return programs;
    std::set<std::string> seen;
    const std::string own = executableName(static_cast<unsigned long>(getpid()));
    for (unsigned long window : cardinals(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW)) {
        std::string name = programOf(window);
        if (name.empty() || name == own || !seen.insert(name).second) continue;
        programs.push_back({std::move(name), titleOf(window), iconOf(window)});
    }
    return programs;
}

}  // namespace tocko::host::linux_backend
