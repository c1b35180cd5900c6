#pragma once
// Where the keys of a built-in pack sit on its board. The keys of a row are grouped by how far
// along it they sit, because a key near the case's edge sets the plate and the case ringing
// otherwise than one over the middle of the plate, and each long key with a stabiliser is a place
// of its own. Each place has its own press and release recording; the keys no place lists (Space,
// Enter, Backspace, Delete) keep their category's sounds.

#include <QString>

#include <span>
#include <string_view>

namespace tocko {

struct BoardPlace {
    std::string_view name;  // file stem below "<pack>/keys/", e.g. "row2-left"
    int row;                // 0 the function row .. 5 the modifiers' row
    double across;          // the group's middle, 0 at the case's left wall .. 1 at its right wall
    double widthUnits;      // 1 for a letter key
    bool stabilised;
    std::string_view keys;  // the positions' manifest names, separated by blanks
};

inline constexpr int kBoardRows = 6;

std::span<const BoardPlace> boardPlaces();

// The recording of a place for a state, relative to the pack's asset folder: "keys/<name>_<state>.wav".
QString boardPlaceRecording(const BoardPlace& place, const QString& state);

}  // namespace tocko
