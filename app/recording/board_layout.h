#pragma once
// The main block of a full-size board as the recorder walks it: where each key sits, for the
// order of the prompts, the small board picture, and for giving a key that was not recorded the
// sound of its nearest recorded neighbour.

#include <QSet>
#include <QString>

#include <span>
#include <string_view>

namespace tocko::recording {

struct BoardKey {
    std::string_view name;   // the manifest's key name ("KeyQ")
    std::string_view label;  // what the prompt calls it ("Q")
    int row;                 // 0 the digits' row .. 4 the space bar's
    double x;                // left edge, in key widths from the board's left edge
    double width = 1.0;
    bool prompted = true;    // false for keys that a press would take away from the recorder
};

// Row by row from the top, each from left to right.
std::span<const BoardKey> boardKeys();
const BoardKey* boardKey(const QString& name);
bool isLetterKey(const QString& name);

// The key of `recorded` whose centre is nearest to the centre of `name` (rows count as one key
// width apart); empty when nothing is recorded or `name` is not on the board.
QString nearestRecordedKey(const QString& name, const QSet<QString>& recorded);

}  // namespace tocko::recording
