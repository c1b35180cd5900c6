#pragma once
// The recordings every installation delivers, as the catalog names them: eight per built-in pack
// and the two shared mouse sounds, with paths relative to the asset root.

#include "app/catalog/sound_pack.h"

#include <QString>

#include <vector>

namespace tocko::synth {

struct RecordingAsset {
    SoundPackPtr pack;  // null for the shared mouse sounds
    QString category;  // a key category, or "mouse"
    QString state;  // "down" or "up"
    QString relativePath;

    bool isPress() const { return state == sound::kDown; }
};

std::vector<RecordingAsset> builtInRecordings();

}  // namespace tocko::synth
