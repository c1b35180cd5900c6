#include "host/mute_shortcut.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tocko::host {

namespace {
// Both sides of each modifier, and the side-less codes some keyboards report.
struct ModifierKeys {
    std::uint8_t modifier;
    std::uint32_t keys[3];
};
constexpr ModifierKeys kModifierKeys[] = {
    {KeyChord::kShift, {0x10, 0xA0, 0xA1}},
    {KeyChord::kCtrl, {0x11, 0xA2, 0xA3}},
    {KeyChord::kAlt, {0x12, 0xA4, 0xA5}},
    {KeyChord::kMeta, {0x5B, 0x5C, 0x5B}},
};

std::uint8_t modifierOf(std::uint32_t virtualKey) {
    for (const ModifierKeys& entry : kModifierKeys)
        for (std::uint32_t key : entry.keys)
            if (key == virtualKey) return entry.modifier;
    return 0;
}

}  // namespace

void MuteShortcut::setChord(std::optional<KeyChord> chord) {
    chord_ = chord;
    silencing_ = false;
    waitingForAllUp_ = anyKeyHeld();
}

void MuteShortcut::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    silencing_ = false;
    waitingForAllUp_ = !paused && anyKeyHeld();
}

MuteShortcut::Step MuteShortcut::observe(std::uint32_t virtualKey, bool press) {
    if (virtualKey >= std::size(held_)) return Step::Pass;
    const bool wasHeld = std::exchange(held_[virtualKey], press);
    if (!chord_ || paused_) return Step::Pass;
    if (waitingForAllUp_) {
        waitingForAllUp_ = anyKeyHeld();
        return Step::Pass;
    }
    if (press && !wasHeld && virtualKey == chord_->virtualKey && heldModifiers() == chord_->modifiers) {
        silencing_ = true;
        return Step::Toggle;
    }
    if (!silencing_) return Step::Pass;
    if (!partOfChord(virtualKey)) return Step::Pass;
    if (!anyChordKeyHeld()) silencing_ = false;
    // Repeats of the completing key and the releases of the chord's keys.
    return press && virtualKey != chord_->virtualKey ? Step::Pass : Step::Silent;
}

void MuteShortcut::forget(std::uint32_t virtualKey) {
    if (virtualKey >= std::size(held_)) return;
    held_[virtualKey] = false;
    settleAfterForgetting();
}

void MuteShortcut::forgetAll() {
    std::fill(std::begin(held_), std::end(held_), false);
    settleAfterForgetting();
}

void MuteShortcut::settleAfterForgetting() {
    // A wait for every key to be up, or a fired chord waiting for its own releases, would
    // otherwise wait for releases that never come.
    if (waitingForAllUp_) waitingForAllUp_ = anyKeyHeld();
    if (silencing_ && chord_) silencing_ = anyChordKeyHeld();
}

bool MuteShortcut::partOfChord(std::uint32_t virtualKey) const {
    return virtualKey == chord_->virtualKey || (modifierOf(virtualKey) & chord_->modifiers);
}

std::uint8_t MuteShortcut::heldModifiers() const {
    std::uint8_t held = 0;
    for (const ModifierKeys& entry : kModifierKeys)
        for (std::uint32_t key : entry.keys)
            if (held_[key]) held |= entry.modifier;
    return held;
}

bool MuteShortcut::anyKeyHeld() const {
    for (bool held : held_)
        if (held) return true;
    return false;
}

bool MuteShortcut::anyChordKeyHeld() const {
    for (std::uint32_t key = 0; key < std::size(held_); ++key)
        if (held_[key] && partOfChord(key)) return true;
    return false;
}

}  // namespace tocko::host
