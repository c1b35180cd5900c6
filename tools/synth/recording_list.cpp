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

std::vector<RecordingAsset> boardPlaceRecordings() {
    std::vector<RecordingAsset> assets;
    for (const SoundPackPtr& pack : builtInPacks()) {
        for (const BoardPlace& place : boardPlaces()) {
            for (const QString& state : sound::kStates) {
                const QString path = pack->clipLocation(SoundClip{boardPlaceRecording(place, state)});
                assets.push_back({pack, sound::kAlpha, state, path, &place});
            }
        }
    }
    return assets;
}

std::vector<RecordingAsset> deliveredRecordings() {
    std::vector<RecordingAsset> assets = builtInRecordings();
    const std::vector<RecordingAsset> places = boardPlaceRecordings();
    assets.insert(assets.end(), places.begin(), places.end());
    return assets;
}

}  // namespace tocko::synth
