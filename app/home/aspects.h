#pragma once
// The parts of the home state that change apart from each other. A change names the aspects it
// touched, so the sound engine, the host and each screen act only on what concerns them.

#include <QFlags>

namespace tocko {

enum class Aspect : unsigned {
    // Settings.
    Pack = 1u << 0,        // the pack list, the selection and the pack being loaded
    Volume = 1u << 1,      // the key volume
    Tone = 1u << 2,        // the tone pad
    Feel = 1u << 3,        // spatial sound, volume and pitch variation, the mouse volume
    Capture = 1u << 4,     // the main switch
    Mouse = 1u << 5,       // mouse sounds on or off
    Vibration = 1u << 6,   // controller vibration and its intensity
    Output = 1u << 7,      // the chosen audio output and what the output follower sees
    Quiet = 1u << 8,       // the quiet rules, and whether one holds now
    Shortcut = 1u << 9,    // the mute shortcut
    Startup = 1u << 10,    // start with the session
    Updates = 1u << 11,    // the automatic update check and the check's own state
    Profiles = 1u << 12,   // the profiles as listed (name, colour, pack) and the active one
    // The rest of the home state.
    Controller = 1u << 13,  // a game controller answers
    Section = 1u << 14,     // the current section
    Import = 1u << 15,      // a pack import is under way
};

Q_DECLARE_FLAGS(Aspects, Aspect)
Q_DECLARE_OPERATORS_FOR_FLAGS(Aspects)

inline constexpr Aspects kAllAspects = Aspects::fromInt((1u << 16) - 1u);

}  // namespace tocko
