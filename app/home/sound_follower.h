#pragma once
// Keeps the sound side in step with the settings: on each change it pushes a fresh snapshot of
// the values a key press reads into the dispatch (which keeps it, so no key asks back), sets the
// engine's tone, switches its output and fades out what sounds when the main switch goes off.
// A profile's activation preloads that pack's sounds.

#include "app/home/aspects.h"
#include "app/sound/host_event_dispatch.h"
#include "app/sound/sound_engine.h"

namespace tocko {

class SettingsModel;

class SoundFollower {
public:
    // The aspects whose change reaches the sound side.
    static constexpr Aspects kFollowed = Aspect::Pack | Aspect::Volume | Aspect::Tone | Aspect::Feel |
                                         Aspect::Capture | Aspect::Mouse | Aspect::Vibration | Aspect::Output;

    SoundFollower(const SettingsModel& model, TockoSoundEngine& engine, HostEventDispatch& dispatch);

    void follow(Aspects changed);
    // Tone and output as the settings stand, before the engine first starts.
    void bringInStep();
    // Loads the selected pack's sounds; a pack that cannot load plays silence until the next try.
    void preloadSelected();

private:
    void pushSnapshot();

    const SettingsModel& model_;
    TockoSoundEngine& engine_;
    HostEventDispatch& dispatch_;
};

}  // namespace tocko
