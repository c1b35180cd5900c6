#pragma once
// The recordings every installation delivers, as the catalog names them: eight per built-in pack
// and the two shared mouse sounds, then a press and a release for each place on the board of each
// built-in pack; paths are relative to the asset root.

#include "app/catalog/board_places.h"
#include "app/catalog/sound_pack.h"

#include <QString>

#include <vector>

namespace tocko::synth {

struct RecordingAsset {
    SoundPackPtr pack;  // null for the shared mouse sounds
    QString category;  // a key category, or "mouse"
    QString state;  // "down" or "up"
    QString relativePath;
    const BoardPlace* place = nullptr;  // null for a category's (or the mouse's) recording

    bool isPress() const { return state == sound::kDown; }
};

// The category and mouse recordings (170).
std::vector<RecordingAsset> builtInRecordings();
// The board places' recordings, pack by pack, place by place, press then release.
std::vector<RecordingAsset> boardPlaceRecordings();
// Both of the above: everything the synthesiser writes.
std::vector<RecordingAsset> deliveredRecordings();

}  // namespace tocko::synth
