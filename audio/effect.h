#pragma once
// One global filter on the mix. Parameters are numbered as in filterParameters(); values reach an
// effect already range-checked, and an effect glides to a new value instead of jumping to it.
// Every effect allocates in its constructor only: process() and setParameter() run on the audio
// thread.

#include <cstdint>

namespace tocko::audio {

// -120 dBFS: far below the smallest step of a 16-bit output, so a tail under it is not heard.
inline constexpr float kInaudibleLevel = 1e-6f;

// Skip: a stage whose settings leave the signal as it is (a band at 0 dB, a boost of nothing) is
// not run once its tail has died away. Run: every stage runs, the reference the first kind is
// measured against.
enum class NeutralStages { Skip, Run };

class Effect {
public:
    virtual ~Effect() = default;
    virtual void process(float* interleaved, int frames) = 0;
    virtual void setParameter(int number, float value) = 0;
    // True when, fed silence from now on, the output stays below kInaudibleLevel and nothing in
    // the state would move: no glide under way, every tail below the level.
    virtual bool atRest() const = 0;
    // Drops the inaudible tails, leaving the state that a long silence leads to, so the mixer can
    // skip the effect until the next sound. Called only when atRest().
    virtual void rest() = 0;
    // Before the first block after a rest: brings the state to where running the effect on
    // `frames` frames of silence would have left it.
    virtual void wake(std::uint64_t frames) { static_cast<void>(frames); }
};

}  // namespace tocko::audio
