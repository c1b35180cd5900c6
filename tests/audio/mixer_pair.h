#pragma once
// Two mixers fed the same commands: one as the program runs it (resting in silence, neutral
// stages left out), one whose effects run every stage on every block, the reference.

#include <vector>

#include "audio/mixer.h"
#include "audio/sample_buffer.h"

namespace tocko::audio::test_support {

constexpr int kBlock = 512;

class MixerPair {
public:
    void post(const MixerCommand& command) {
        resting_.post(command);
        running_.post(command);
    }
    void setParameter(Filter filter, int number, float value) {
        post({.kind = MixerCommand::Kind::SetFilterParameter, .filter = filter, .number = number, .value = value});
    }
    void play(const SampleBuffer& sound, float gain) {
        post({.kind = MixerCommand::Kind::StartVoice, .voice = ++voices_, .sound = &sound, .value = 1.0f,
              .leftGain = gain, .rightGain = gain});
    }
    // Renders whole blocks; notes whether the resting mixer rested in any of them.
    void render(int blocks) {
        std::vector<float> block(2 * kBlock);
        for (int index = 0; index < blocks; ++index) {
            resting_.render(block.data(), kBlock);
            rested_ = rested_ || resting_.resting();
            restingOut.insert(restingOut.end(), block.begin(), block.end());
            running_.render(block.data(), kBlock);
            runningOut.insert(runningOut.end(), block.begin(), block.end());
        }
    }
    // Renders until the resting mixer rests; false if it never does within `blocks`.
    bool renderUntilResting(int blocks) {
        for (int index = 0; index < blocks && !resting_.resting(); ++index) render(1);
        return resting_.resting();
    }
    bool resting() const { return resting_.resting(); }
    bool rested() const { return rested_; }
    void forgetRendered() {
        restingOut.clear();
        runningOut.clear();
        rested_ = false;
    }

    std::vector<float> restingOut;
    std::vector<float> runningOut;

private:
    Mixer resting_{Mixer::Silence::Skip};
    Mixer running_{Mixer::Silence::Run};
    VoiceHandle voices_ = 0;
    bool rested_ = false;
};

float largestDifference(const std::vector<float>& a, const std::vector<float>& b);

}  // namespace tocko::audio::test_support
