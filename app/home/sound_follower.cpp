#include "app/home/sound_follower.h"

#include "app/home/settings_model.h"

namespace tocko {
namespace {

QCoro::Task<> preloadQuietly(TockoSoundEngine& engine, SoundPackPtr pack) {
    try {
        auto preload = engine.preloadPack(std::move(pack));
        co_await std::move(preload);
    } catch (...) {
        // A pack that cannot load plays silence; the next selection tries again.
    }
}

}  // namespace

SoundFollower::SoundFollower(const SettingsModel& model, TockoSoundEngine& engine, HostEventDispatch& dispatch)
    : model_(model), engine_(engine), dispatch_(dispatch) {
    pushSnapshot();
}

void SoundFollower::follow(Aspects changed) {
    if (!(changed & kFollowed)) return;
    const TockoSettings& settings = model_.settings();
    pushSnapshot();
    if (changed & Aspect::Tone) engine_.configureTone(settings.tuning.toneX, settings.tuning.toneY);
    if (changed & Aspect::Output) {
        engine_.chooseOutput(settings.outputDevice);
        engine_.chooseLatency(settings.audioLatency);
    }
    if (changed & Aspect::Capture && !settings.enabled) engine_.fadeOutAll();
}

void SoundFollower::bringInStep() {
    const TockoSettings& settings = model_.settings();
    engine_.chooseOutput(settings.outputDevice);
    engine_.chooseLatency(settings.audioLatency);
    engine_.configureTone(settings.tuning.toneX, settings.tuning.toneY);
}

void SoundFollower::preloadSelected() { preloadQuietly(engine_, model_.selectedPack()); }

void SoundFollower::pushSnapshot() { dispatch_.follow(HostEventDispatch::LiveValues(model_.settings(), model_.selectedPack())); }

}  // namespace tocko
