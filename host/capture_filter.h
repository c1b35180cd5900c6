#pragma once
// The capture filter: decides which raw key and mouse transitions become sound events. Every
// backend (the low-level hooks on Windows, XInput2 on X11) translates its input into Windows
// message codes, virtual-key codes and injected flags and feeds this one filter, so behaviour is
// the same everywhere. It runs on the GUI thread, inside the capture callback: it never blocks and
// never touches the channel; accepted transitions go to a sink that only queues them.
//
// No Qt and no platform headers: the Windows tests link it as it is.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "host/mute_shortcut.h"

namespace tocko::host {

// Windows message codes, used as the common vocabulary of every backend.
namespace input_message {
constexpr std::uint32_t kKeyDown = 0x0100;
constexpr std::uint32_t kKeyUp = 0x0101;
constexpr std::uint32_t kSysKeyDown = 0x0104;
constexpr std::uint32_t kSysKeyUp = 0x0105;
constexpr std::uint32_t kMouseMove = 0x0200;
constexpr std::uint32_t kLeftButtonDown = 0x0201;
constexpr std::uint32_t kLeftButtonUp = 0x0202;
constexpr std::uint32_t kLeftButtonDoubleClick = 0x0203;
constexpr std::uint32_t kRightButtonDown = 0x0204;
constexpr std::uint32_t kRightButtonUp = 0x0205;
constexpr std::uint32_t kMiddleButtonDown = 0x0207;
constexpr std::uint32_t kMiddleButtonUp = 0x0208;
constexpr std::uint32_t kMouseWheel = 0x020A;
constexpr std::uint32_t kExtraButtonDown = 0x020B;
constexpr std::uint32_t kExtraButtonUp = 0x020C;
constexpr std::uint32_t kMouseHorizontalWheel = 0x020E;
}  // namespace input_message

// The "injected by software" bits of the low-level keyboard and mouse event flags.
constexpr std::uint32_t kKeyInjectedFlag = 0x10;
constexpr std::uint32_t kMouseInjectedFlag = 0x01;

// capturedAtNs is the steady-clock time the filter accepted the transition: the start of the
// latency the probe measures.
struct KeyEventRecord {
    std::string_view category;  // points at a static literal
    bool down = false;
    double pan = 0.0;
    std::int64_t capturedAtNs = 0;
    // The physical key: the US virtual-key code of its position, 0 when unknown. It lets a pack
    // give single keys their own sound; it goes no further than the application's sound engine.
    std::uint8_t position = 0;
};

struct MouseEventRecord {
    bool down = false;
    std::int64_t capturedAtNs = 0;
};

// Takes accepted transitions in the order they were accepted. The backends queue them to the
// GUI thread's event loop, whose end of the queue, the shell window, sends them on the channel.
class CaptureRecordSink {
public:
    virtual ~CaptureRecordSink() = default;
    virtual void takeKeyEvent(const KeyEventRecord& record) = 0;
    virtual void takeMouseEvent(const MouseEventRecord& record) = 0;
    // Around a batch of input read on the GUI thread (see CaptureFilter::Batch). Batches nest.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The system's drag thresholds in pixels, read afresh on every pointer move.
struct DragDistance {
    int horizontal = 4;
    int vertical = 4;
};

class CaptureFilter {
public:
    CaptureFilter(CaptureRecordSink& sink, std::function<DragDistance()> dragDistance);

    // A backend that reads its input in batches on the GUI thread (a socket notifier's handler)
    // holds one of these while it feeds the filter: what the batch accepted is handed on at its
    // end, in order, instead of after another turn of the event loop (one wake-up fewer per key).
    class Batch {
    public:
        explicit Batch(CaptureFilter& filter) : sink_(filter.sink_) { sink_.beginBatch(); }
        ~Batch() { sink_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CaptureRecordSink& sink_;
    };

    // The held state is kept per virtual-key code, as the hooks report keys, and the code stands
    // for the key's position too.
    void keyboardInput(std::uint32_t virtualKey, std::uint32_t message, std::uint32_t flags) {
        keyboardInput(virtualKey, message, flags, virtualKey, virtualKey);
    }
    // heldSlot (below 256) names the physical key whose held state the transition reads and
    // sets: backends that know the key's position pass it, so a key the layout leaves without a
    // code of its own is never taken for a repeat of another. position is the US virtual-key
    // code at the key's place (0 when unknown), whatever the layout makes the key type.
    void keyboardInput(std::uint32_t virtualKey, std::uint32_t message, std::uint32_t flags,
                       std::uint32_t heldSlot, std::uint32_t position);
    void mouseInput(std::uint32_t message, ScreenPoint point, std::uint32_t flags);
    // The key's device closed while the key was held (unplugged, closed while the session was
    // away or while keys were not wanted): no release will come, so its next press counts as a
    // press again, and the mute shortcut no longer counts it as held. Silent.
    void forgetKey(std::uint32_t heldSlot);
    // Every key at once: the session went away, or the backend stopped reading keys.
    void forgetAllKeys();

    // Whether mouseInput would read the point of this message: a backend that has to ask the
    // system for the pointer position asks only then.
    bool wantsPointer(std::uint32_t message) const;

    bool globalInputEnabled() const { return globalInputEnabled_; }
    // Keys must be heard while capture is on, and also while it is off when the mute shortcut can
    // switch it back on.
    bool wantsKeys() const { return globalInputEnabled_ || muteShortcut_.active(); }
    bool mouseHookEnabled() const { return mouseHookEnabled_; }
    // Switching either off forgets the held buttons, so a release after switching back on is not
    // taken for the end of a click that began earlier.
    void setGlobalInputEnabled(bool enabled);
    void setMouseHookEnabled(bool enabled);
    // The tray menu's toggle: flips capture without forgetting the held buttons. Returns the new
    // state.
    bool toggleGlobalInput();

    // The mute shortcut flips capture like the tray's toggle; then `toggled` runs with the new
    // state, inside the capture callback (it must only queue its work). None: no shortcut.
    void setMuteShortcut(std::optional<KeyChord> chord);
    // While paused (the Settings field records a new chord) the chord is typing like any keys.
    void pauseMuteShortcut(bool paused) { muteShortcut_.setPaused(paused); }
    void onMuteShortcut(std::function<void(bool enabled)> toggled) { muteToggled_ = std::move(toggled); }

    // While quiet (a quiet rule holds) nothing sounds: keys are still followed, so a key pressed
    // while quiet stays silent at its release, and one pressed before sounds no release into it.
    bool quiet() const { return quiet_; }
    void setQuiet(bool quiet);

private:
    bool mouseCaptureActive() const { return globalInputEnabled_ && mouseHookEnabled_ && !quiet_; }
    bool anyButtonDown() const;
    void pressButton(int button, ScreenPoint point);
    void markDraggedButtons(ScreenPoint point);
    bool beyondDragDistance(int button, ScreenPoint point, DragDistance threshold) const;
    void releaseButton(int button, ScreenPoint point);
    void forgetButtons();

    CaptureRecordSink& sink_;
    std::function<DragDistance()> dragDistance_;
    bool globalInputEnabled_ = true;
    bool mouseHookEnabled_ = false;
    bool quiet_ = false;
    MuteShortcut muteShortcut_;
    std::function<void(bool)> muteToggled_;
    std::array<bool, 256> keyIsDown_{};  // by held slot
    std::array<bool, 256> heldSilently_{};  // by held slot: its press came while quiet
    std::array<std::uint8_t, 256> slotKey_{};  // by held slot: the virtual key of its last press
    // left, right, middle
    std::array<bool, 3> buttonIsDown_{};
    std::array<bool, 3> buttonDragged_{};
    std::array<ScreenPoint, 3> buttonDownPoint_{};
};

}  // namespace tocko::host
