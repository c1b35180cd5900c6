#pragma once
// The application library's entry, as the host program loads it at run time: plain C functions
// resolved by name, so the host depends on no C++ symbol of the library. All of them are called
// on the GUI thread, after the QApplication exists.

#include <cstddef>
#include <cstdint>

class QWidget;
namespace tocko::channel {
class BinaryMessenger;
}

extern "C" {

struct TockoAppLaunch {
    // The application's endpoint of the window channel. It stays valid until tocko_app_stop
    // has returned.
    tocko::channel::BinaryMessenger* messenger;
    // The host window's content area; the application's widget becomes its child.
    QWidget* parent;
    // The command-line arguments after the program name, UTF-8 ("--background" included).
    int argumentCount;
    const char* const* arguments;
    // Ask the audio engine to note when each voice is first mixed (the host's latency probe).
    bool mixStamps;
};

// When a voice was first mixed: tag in the order voices were started, steady-clock nanoseconds.
struct TockoMixStamp {
    std::uint64_t tag;
    std::int64_t mixedAtNs;
};

// "tocko_app_start": starts the application inside launch->parent. Returns its content widget
// (owned by the parent), or null when the application cannot start. Called once.
using TockoAppStartFunction = QWidget* (*)(const TockoAppLaunch* launch);
// "tocko_app_stop": detaches from the channel and releases sounds and settings, before the host
// destroys the messenger. Harmless when start failed.
using TockoAppStopFunction = void (*)();
// "tocko_app_show_notice": shows one sentence (UTF-8) in the notice bar until the user dismisses
// it: what the host learns of the desktop that the user must know (no tray, no readable keyboard).
using TockoAppShowNoticeFunction = void (*)(const char* text);
// "tocko_app_take_mix_stamps": moves up to capacity stamps noted since the last call into out and
// returns how many. Zero unless launched with mixStamps.
using TockoAppTakeMixStampsFunction = std::size_t (*)(TockoMixStamp* out, std::size_t capacity);
}
