#pragma once
// Parametric equaliser: a low shelf, peaking bands and a high shelf whose centres are spread
// logarithmically from 100 Hz to 9 kHz (five bands: 100 Hz, 310 Hz, 950 Hz, 2.9 kHz, 9 kHz).
//
// Parameter 1, the STFT window size, is the equaliser's time resolution in our design: a new band
// gain glides in over four windows, as an overlapped short-time-transform equaliser would fade
// from frame to frame (64 samples: about 6 ms). The filtering itself runs as biquads, with no
// block latency.

#include <array>

#include "audio/audio_types.h"
#include "audio/biquad.h"
#include "audio/effect.h"

namespace tocko::audio {

class EqualizerEffect final : public Effect {
public:
    static constexpr int kMaxBands = equalizer_parameter::kMaxBands;

    explicit EqualizerEffect(NeutralStages neutral = NeutralStages::Skip);
    void process(float* interleaved, int frames) override;
    void setParameter(int number, float value) override;
    bool atRest() const override;
    void rest() override;

private:
    struct Band {
        StereoBiquad filter;
        // Gains glide in decibels, so a cut towards silence fades as evenly as a boost rises.
        float level = 0.0f;  // natural logarithm of the linear gain
        float targetLevel = 0.0f;
        float glideStep = 0.0f;
        int glideStepsLeft = 0;
    };

    void layOutBands(int count);
    void designBand(int index);
    void advanceGlides();
    bool gliding() const;
    // A band at 0 dB passes the signal through exactly; once its ringing is inaudible it is
    // cleared and left out, so it comes back with the state it would have had.
    bool neutral(const Band& band) const;
    void runBands(float* interleaved, int frames);

    std::array<Band, kMaxBands> bands_;
    int bandCount_ = 0;
    int glideSubBlocks_ = 1;
    const NeutralStages neutralStages_;
};

}  // namespace tocko::audio
