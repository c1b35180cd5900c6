#include "tools/synth/recording_list.h"

namespace tocko::synth {

std::vector<RecordingAsset> builtInRecordings() {
    std::vector<RecordingAsset> assets;
    for (const SoundPackPtr& pack : builtInPacks()) {
        for (const QString& category : sound::kKeyCategories) {
            for (const QString& state : sound::kStates) {
                assets.push_back({pack, category, state, pack->soundPath(category, state).value_or(QString())});
            }
        }
    }
    for (const QString& state : sound::kStates) {
        assets.push_back({nullptr, sound::kMouse, state, sharedMouseAsset(state)});
    }
    return assets;
}

}  // namespace tocko::synth
