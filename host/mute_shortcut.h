#pragma once
// The mute shortcut (Ctrl+Alt+M unless the user chose another) seen in the capture path itself:
// every backend reports every key, so the chord works wherever capture does and takes nothing
// away from other programs. The chord's own keys make no sound: the key that completes it, and
// the releases of its keys until all of them are up.
//
// No Qt and no platform headers, like the capture filter that runs it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tocko::host {

struct KeyChord {
    enum Modifier : std::uint8_t { kCtrl = 1, kAlt = 2, kShift = 4, kMeta = 8 };
    std::uint8_t modifiers = 0;
    std::uint32_t virtualKey = 0;  // a letter, digit or function key

    bool operator==(const KeyChord&) const = default;
};

// "Ctrl+Alt+M", "Meta+Shift+F9": modifiers from Ctrl, Alt, Shift and Meta, then one letter, digit
// or F1 to F24 (the form the settings store). At least one of Ctrl, Alt or Meta: a chord of
// Shift and a letter is typing. Nothing for anything else.
std::optional<KeyChord> parseKeyChord(std::string_view text);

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
