#include "host/capture_filter.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "host/key_classification.h"
#include "host/steady_time.h"

namespace tocko::host {

namespace {
using namespace input_message;

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kMiddle = 2;

int buttonPressed(std::uint32_t message) {
    switch (message) {
    case kLeftButtonDown: return kLeft;
    case kRightButtonDown: return kRight;
    case kMiddleButtonDown: return kMiddle;
    default: return -1;
    }
}

int buttonReleased(std::uint32_t message) {
    switch (message) {
    case kLeftButtonUp: return kLeft;
    case kRightButtonUp: return kRight;
    case kMiddleButtonUp: return kMiddle;
    default: return -1;
    }
}
}  // namespace

CaptureFilter::CaptureFilter(CaptureRecordSink& sink, std::function<DragDistance()> dragDistance)
    : sink_(sink), dragDistance_(std::move(dragDistance)) {}

void CaptureFilter::keyboardInput(std::uint32_t virtualKey, std::uint32_t message,
                                  std::uint32_t flags, std::uint32_t heldSlot, std::uint32_t position) {
    if ((flags & kKeyInjectedFlag) || virtualKey >= 256 || heldSlot >= keyIsDown_.size()) return;
    const bool press = message == kKeyDown || message == kSysKeyDown;
    const bool release = message == kKeyUp || message == kSysKeyUp;
    if (!press && !release) return;
    if (press) slotKey_[heldSlot] = static_cast<std::uint8_t>(virtualKey);
    // The shortcut is watched while capture is off too: it is the way back on.
    const MuteShortcut::Step step = muteShortcut_.observe(virtualKey, press);
    if (step == MuteShortcut::Step::Toggle) {
        setGlobalInputEnabled(!globalInputEnabled_);
        if (muteToggled_) muteToggled_(globalInputEnabled_);
    }
    if (step != MuteShortcut::Step::Pass) {
        // The chord's keys are followed but silent, so their releases are never taken for the end
        // of a press made before capture changed.
        keyIsDown_[heldSlot] = press && globalInputEnabled_;
        heldSilently_[heldSlot] = false;
        return;
    }
    if (!globalInputEnabled_) return;
    // A press of a held key is the keyboard's auto-repeat; a release of a key whose press was not
    // seen belongs to a press made while capture was off.
    if (!(press && !keyIsDown_[heldSlot]) && !(release && keyIsDown_[heldSlot])) return;
    keyIsDown_[heldSlot] = press;
    const bool pressedQuietly = std::exchange(heldSilently_[heldSlot], press && quiet_);
    if (quiet_ || (release && pressedQuietly)) return;
    sink_.takeKeyEvent({categoryForKey(virtualKey), press, panForKey(virtualKey), steadyNowNs(),
                        static_cast<std::uint8_t>(position < 256 ? position : 0)});
}

void CaptureFilter::forgetKey(std::uint32_t heldSlot) {
    if (heldSlot >= keyIsDown_.size()) return;
    keyIsDown_[heldSlot] = false;
    heldSilently_[heldSlot] = false;
    muteShortcut_.forget(slotKey_[heldSlot]);
}

void CaptureFilter::forgetAllKeys() {
    keyIsDown_.fill(false);
    heldSilently_.fill(false);
    muteShortcut_.forgetAll();
}

void CaptureFilter::mouseInput(std::uint32_t message, ScreenPoint point, std::uint32_t flags) {
    if (!mouseCaptureActive() || (flags & kMouseInjectedFlag)) return;
    if (const int button = buttonPressed(message); button >= 0) {
        pressButton(button, point);
    } else if (const int released = buttonReleased(message); released >= 0) {
        releaseButton(released, point);
    } else if (message == kMouseMove) {
        markDraggedButtons(point);
    }
}

bool CaptureFilter::wantsPointer(std::uint32_t message) const {
    if (!mouseCaptureActive()) return false;
    if (buttonPressed(message) >= 0) return true;
    if (const int released = buttonReleased(message); released >= 0) return buttonIsDown_[released];
    return message == kMouseMove && anyButtonDown();
}

bool CaptureFilter::anyButtonDown() const {
    for (bool down : buttonIsDown_)
        if (down) return true;
    return false;
}

void CaptureFilter::pressButton(int button, ScreenPoint point) {
    buttonIsDown_[button] = true;
    buttonDragged_[button] = false;
    buttonDownPoint_[button] = point;
}

void CaptureFilter::markDraggedButtons(ScreenPoint point) {
    if (!anyButtonDown()) return;
    const DragDistance threshold = dragDistance_();
    for (int button = 0; button < 3; ++button)
        if (buttonIsDown_[button] && beyondDragDistance(button, point, threshold)) buttonDragged_[button] = true;
}

bool CaptureFilter::beyondDragDistance(int button, ScreenPoint point, DragDistance threshold) const {
    const ScreenPoint from = buttonDownPoint_[button];
    return std::abs(std::int64_t{point.x} - from.x) >= threshold.horizontal ||
           std::abs(std::int64_t{point.y} - from.y) >= threshold.vertical;
}

void CaptureFilter::releaseButton(int button, ScreenPoint point) {
    if (!buttonIsDown_[button]) return;
    // A fast flick can end before any move was reported: where it ends decides as well.
    const bool dragged = buttonDragged_[button] || beyondDragDistance(button, point, dragDistance_());
    buttonIsDown_[button] = false;
    buttonDragged_[button] = false;
    if (dragged) return;
    // A click is only known to be a click at its release, so both halves are reported then.
    const std::int64_t now = steadyNowNs();
    sink_.takeMouseEvent({true, now});
    sink_.takeMouseEvent({false, now});
}

void CaptureFilter::forgetButtons() {
    buttonIsDown_.fill(false);
    buttonDragged_.fill(false);
}

void CaptureFilter::setGlobalInputEnabled(bool enabled) {
    globalInputEnabled_ = enabled;
    if (!enabled) forgetButtons();
}

void CaptureFilter::setMouseHookEnabled(bool enabled) {
    mouseHookEnabled_ = enabled;
    if (!enabled) forgetButtons();
}

void CaptureFilter::setMuteShortcut(std::optional<KeyChord> chord) {
    muteShortcut_.setChord(chord);
}

void CaptureFilter::setQuiet(bool quiet) {
    quiet_ = quiet;
    if (quiet) forgetButtons();
}

bool CaptureFilter::toggleGlobalInput() {
    globalInputEnabled_ = !globalInputEnabled_;
    return globalInputEnabled_;
}

}  // namespace tocko::host
