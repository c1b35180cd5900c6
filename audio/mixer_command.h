#pragma once
// What the owning thread asks of the mixer. Plain data, copied through the lock-free queue.

#include <cstdint>

#include "audio/audio_types.h"

namespace tocko::audio {

class SampleBuffer;

struct MixerCommand {
    enum class Kind : std::uint8_t {
        StartVoice,
        SetVoiceSpeed,
        ReleaseSound,
        SetVoiceLimit,
        ActivateFilter,
        SetFilterParameter,
        // Every voice fades out (the sounds are muted); the sounds stay loaded.
        FadeOutAll,
        // The output moves to the device rendering for `number`: what sounds now fades out on
        // the device that carries this out; later commands are for the new device.
        HandOver,
    };

    Kind kind = Kind::StartVoice;
    Filter filter = Filter::Equalizer;
    int number = 0;  // voice limit, filter parameter number, or device generation
    VoiceHandle voice = 0;
    const SampleBuffer* sound = nullptr;
    float value = 0.0f;  // voice speed, or filter parameter value
    float leftGain = 0.0f;
    float rightGain = 0.0f;
    std::uint64_t tag = 0;  // 0: no mix stamp wanted
    std::int64_t postedAtNs = 0;  // steady clock; a voice that waited too long for a device is dropped
};

}  // namespace tocko::audio
