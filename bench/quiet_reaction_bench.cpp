// How soon the X11 focus watcher reports a change of the focused window: from the property change
// a window manager makes (the root's _NET_ACTIVE_WINDOW, the focused window's _NET_WM_STATE) to
// the watcher's report on the GUI thread, which is when the quiet rules decide. The changes are
// made here from a second connection, as a window manager would make them, so the figure is the
// watcher's own reaction. Needs an X server (DISPLAY).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <string>

#include "bench/reaction_timing.h"
#include "host/platform/linux/x11_focus_watcher.h"

// After every Qt header: Xlib defines macros (None, Bool, Status) that Qt's headers also use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using tocko::host::WindowFocus;
using tocko::bench::timeReactions;
using tocko::bench::waitFor;
using tocko::host::linux_backend::X11FocusWatcher;

constexpr qint64 kGiveUpMs = 5000;

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "quiet_reaction_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A stand-in window manager: windows of their own class, made active and fullscreen by the
// properties a real one sets.
class Desktop {
public:
    Desktop() : display_(XOpenDisplay(nullptr)) {}
    ~Desktop() {
        if (display_) XCloseDisplay(display_);
    }
    bool open() const { return display_ != nullptr; }

    Window window(const char* className) {
        const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        std::string name = className;
        XClassHint hint{name.data(), name.data()};
        XSetClassHint(display_, window, &hint);
        XFlush(display_);
        return window;
    }
    void activate(Window window) {
        XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False),
                        XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&window), 1);
        XFlush(display_);
    }
    void setFullscreen(Window window, bool fullscreen) {
        Atom state = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&state), fullscreen ? 1 : 0);
        XFlush(display_);
    }

private:
    Display* display_;
};

// A watcher that has reported the first focused program, `last` following its reports; null
// (the benchmark skipped) when it never did.
std::unique_ptr<X11FocusWatcher> watcherSeeing(benchmark::State& state, const std::string& program,
                                               WindowFocus& last) {
    auto watcher = std::make_unique<X11FocusWatcher>([&last](const WindowFocus& focus) { last = focus; });
    if (waitFor([&] { return last.program == program; }, kGiveUpMs)) return watcher;
    state.SkipWithError("the watcher did not see the first window");
    return nullptr;
}

// The focused window goes into fullscreen and out again.
void BM_FullscreenReaction(benchmark::State& state) {
    application();
    Desktop desktop;
    if (!desktop.open()) {
        state.SkipWithError("needs an X server (DISPLAY)");
        return;
    }
    const Window game = desktop.window("Game");
    desktop.activate(game);
    WindowFocus last;
    const auto watcher = watcherSeeing(state, "Game", last);
    if (!watcher) return;
    timeReactions(
        state, [&](int step) { desktop.setFullscreen(game, step % 2 == 0); },
        [&](int step) { return last.fullscreen == (step % 2 == 0); });
}
BENCHMARK(BM_FullscreenReaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The focus moves between two programs' windows.
void BM_FocusedProgramReaction(benchmark::State& state) {
    application();
    Desktop desktop;
    if (!desktop.open()) {
        state.SkipWithError("needs an X server (DISPLAY)");
        return;
    }
    const Window windows[] = {desktop.window("Editor"), desktop.window("Player")};
    const std::string programs[] = {"Editor", "Player"};
    desktop.activate(windows[1]);
    WindowFocus last;
    const auto watcher = watcherSeeing(state, "Player", last);
    if (!watcher) return;
    timeReactions(
        state, [&](int step) { desktop.activate(windows[step % 2]); },
        [&](int step) { return last.program == programs[step % 2]; });
}
BENCHMARK(BM_FocusedProgramReaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
