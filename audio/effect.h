#pragma once
// One global filter on the mix. Parameters are numbered as in filterParameters(); values reach an
// effect already range-checked, and an effect glides to a new value instead of jumping to it.
// Every effect allocates in its constructor only: process() and setParameter() run on the audio
// thread.

namespace tocko::audio {

class Effect {
public:
    virtual ~Effect() = default;
    virtual void process(float* interleaved, int frames) = 0;
    virtual void setParameter(int number, float value) = 0;
};

}  // namespace tocko::audio
