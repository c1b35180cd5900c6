#pragma once
// The mute shortcut (Ctrl+Alt+M unless the user chose another) seen in the capture path itself:
// every backend reports every key, so the chord works wherever capture does and takes nothing
// away from other programs. The chord's own keys make no sound: the key that completes it, and
// the releases of its keys until all of them are up.
//
// No Qt and no platform headers, like the capture filter that runs it.

#include "keys/key_chord.h"

#include <cstdint>
#include <optional>

namespace tocko::host {

using keys::KeyChord;
using keys::parseKeyChord;

class MuteShortcut {
public:
    enum class Step { Pass, Silent, Toggle };

    // None switches the shortcut off. A chord set, or a pause lifted, while keys are held acts
    // only once every key is up: the chord just recorded, whose keys the capture path may see
    // after the field did, must not fire at once.
    void setChord(std::optional<KeyChord> chord);
    // While paused, keys are followed but the chord is typing like any other keys.
    void setPaused(bool paused);
    bool active() const { return chord_.has_value(); }

    // Every transition of a key that is not injected, repeats included, in order.
    Step observe(std::uint32_t virtualKey, bool press);
    // The key's release will never be seen (its device closed, the session went away): it is up.
    void forget(std::uint32_t virtualKey);
    void forgetAll();

private:
    bool partOfChord(std::uint32_t virtualKey) const;
    std::uint8_t heldModifiers() const;
    bool anyChordKeyHeld() const;
    bool anyKeyHeld() const;
    void settleAfterForgetting();

    std::optional<KeyChord> chord_;
    bool held_[256] = {};
    bool silencing_ = false;  // the chord fired and its keys are not all up yet
    bool paused_ = false;
    bool waitingForAllUp_ = false;
};

}  // namespace tocko::host
