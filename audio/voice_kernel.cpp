#include "audio/voice_kernel.h"

namespace tocko::audio {
namespace {

// Plain contiguous loops that the compiler vectorises. Instantiated twice: for the baseline
// instruction set and for AVX2 with FMA, which runs eight frames at once.
[[gnu::always_inline]] inline void mixVoiceLoop(const float* __restrict left, const float* __restrict right,
                                                float offset, float step, float leftGain, float rightGain,
                                                float* __restrict outLeft, float* __restrict outRight,
                                                int frames) {
    for (int i = 0; i < frames; ++i) {
        const float position = offset + static_cast<float>(i) * step;
        const int index = static_cast<int>(position);
        const float fraction = position - static_cast<float>(index);
        const float l = left[index] + fraction * (left[index + 1] - left[index]);
        const float r = right[index] + fraction * (right[index + 1] - right[index]);
        outLeft[i] += l * leftGain;
        outRight[i] += r * rightGain;
    }
}

void mixVoiceBaseline(const float* left, const float* right, float offset, float step, float leftGain,
                      float rightGain, float* outLeft, float* outRight, int frames) {
    mixVoiceLoop(left, right, offset, step, leftGain, rightGain, outLeft, outRight, frames);
}

using MixVoiceFunction = void (*)(const float*, const float*, float, float, float, float, float*, float*, int);

#if defined(__x86_64__)

// Generic tuning on purpose: it fills the source vectors with single loads, which measured faster
// than gather instructions on the AMD machines we build on.
[[gnu::target("arch=x86-64-v3")]]
void mixVoiceAvx2(const float* left, const float* right, float offset, float step, float leftGain,
                  float rightGain, float* outLeft, float* outRight, int frames) {
    mixVoiceLoop(left, right, offset, step, leftGain, rightGain, outLeft, outRight, frames);
}

const MixVoiceFunction kMixVoice = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? mixVoiceAvx2 : mixVoiceBaseline;
}();
#else
const MixVoiceFunction kMixVoice = mixVoiceBaseline;
#endif

}  // namespace

void mixVoiceFading(const float* left, const float* right, float offset, float step, float leftGain,
                    float rightGain, float fade, float fadeStep, float* outLeft, float* outRight, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float position = offset + static_cast<float>(i) * step;
        const int index = static_cast<int>(position);
        const float fraction = position - static_cast<float>(index);
        const float gain = fade - static_cast<float>(i) * fadeStep;
        outLeft[i] += (left[index] + fraction * (left[index + 1] - left[index])) * leftGain * gain;
        outRight[i] += (right[index] + fraction * (right[index + 1] - right[index])) * rightGain * gain;
    }
}

void mixVoice(const float* left, const float* right, float offset, float step, float leftGain,
              float rightGain, float* outLeft, float* outRight, int frames) {
    kMixVoice(left, right, offset, step, leftGain, rightGain, outLeft, outRight, frames);
}

}  // namespace tocko::audio
