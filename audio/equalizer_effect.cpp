#include "audio/equalizer_effect.h"

#include <algorithm>
#include <cmath>

#include "audio/filter_parameters.h"

namespace tocko::audio {
namespace {

constexpr double kLowestCentre = 100.0;
constexpr double kHighestCentre = 9000.0;
// While gains glide, coefficients are redesigned once per this many frames.
constexpr int kSubBlockFrames = 16;
constexpr int kWindowsPerGlide = 4;
// A band gain of 0 is designed as -80 dB: silent for every purpose, and a finite level to glide to.
constexpr float kSilentGain = 1e-4f;

double bandCentre(int index, int count) {
    if (count == 1) return std::sqrt(kLowestCentre * kHighestCentre);
    return kLowestCentre * std::pow(kHighestCentre / kLowestCentre, double(index) / (count - 1));
}

// The bandwidth that makes neighbouring peaks meet: the octave spacing of the centres.
double peakQ(int count) {
    const double octaves = count < 3 ? 4.0 : std::log2(kHighestCentre / kLowestCentre) / (count - 1);
    const double ratio = std::exp2(octaves);
    return std::sqrt(ratio) / (ratio - 1.0);
}

}  // namespace

EqualizerEffect::EqualizerEffect(NeutralStages neutral) : neutralStages_(neutral) {
    for (const ParameterInfo& info : filterParameters(Filter::Equalizer)) setParameter(info.number, info.initial);
}

void EqualizerEffect::setParameter(int number, float value) {
    if (number == equalizer_parameter::kWindowSize) {
        glideSubBlocks_ = std::max(1, static_cast<int>(value) * kWindowsPerGlide / kSubBlockFrames);
    } else if (number == equalizer_parameter::kBandCount) {
        layOutBands(static_cast<int>(value));
    } else if (number >= equalizer_parameter::kFirstBandGain &&
               number < equalizer_parameter::kFirstBandGain + kMaxBands) {
        const int index = number - equalizer_parameter::kFirstBandGain;
        Band& band = bands_[index];
        band.targetLevel = std::log(std::max(value, kSilentGain));
        if (index >= bandCount_) {
            // Not heard at the moment, so nothing to glide.
            band.level = band.targetLevel;
            band.glideStepsLeft = 0;
        } else {
            band.glideStepsLeft = glideSubBlocks_;
            band.glideStep = (band.targetLevel - band.level) / static_cast<float>(glideSubBlocks_);
        }
    }
}

void EqualizerEffect::layOutBands(int count) {
    bandCount_ = std::clamp(count, 1, kMaxBands);
    for (int index = 0; index < bandCount_; ++index) designBand(index);
}

void EqualizerEffect::designBand(int index) {
    Band& band = bands_[index];
    const double centre = bandCentre(index, bandCount_);
    const double gain = std::exp(double(band.level));
    if (bandCount_ > 1 && index == 0)
        band.filter.coefficients = BiquadCoefficients::lowShelf(centre, gain);
    else if (bandCount_ > 1 && index == bandCount_ - 1)
        band.filter.coefficients = BiquadCoefficients::highShelf(centre, gain);
    else
        band.filter.coefficients = BiquadCoefficients::peaking(centre, peakQ(bandCount_), gain);
}

bool EqualizerEffect::gliding() const {
    return std::any_of(bands_.begin(), bands_.begin() + bandCount_,
                       [](const Band& band) { return band.glideStepsLeft > 0; });
}

void EqualizerEffect::advanceGlides() {
    for (int index = 0; index < bandCount_; ++index) {
        Band& band = bands_[index];
        if (band.glideStepsLeft == 0) continue;
        band.level = --band.glideStepsLeft == 0 ? band.targetLevel : band.level + band.glideStep;
        designBand(index);
    }
}

bool EqualizerEffect::atRest() const {
    return !gliding() && std::all_of(bands_.begin(), bands_.begin() + bandCount_,
                                     [](const Band& band) { return band.filter.tail() < kInaudibleLevel; });
}

void EqualizerEffect::rest() {
    // Bands beyond the count are not run, so their state stays as it is, as it would in silence.
    for (int index = 0; index < bandCount_; ++index) bands_[index].filter.clear();
}

bool EqualizerEffect::neutral(const Band& band) const {
    return neutralStages_ == NeutralStages::Skip && band.glideStepsLeft == 0 && band.level == 0.0f &&
           band.filter.tail() < kInaudibleLevel;
}

void EqualizerEffect::runBands(float* interleaved, int frames) {
    std::array<StereoBiquad*, kMaxBands> running;
    int count = 0;
    for (int index = 0; index < bandCount_; ++index) {
        Band& band = bands_[index];
        if (!neutral(band))
            running[count++] = &band.filter;
        else
            band.filter.clear();
    }
    StereoBiquad::processInSeries(std::span(running.data(), count), interleaved, frames);
}

void EqualizerEffect::process(float* interleaved, int frames) {
    int done = 0;
    while (done < frames && gliding()) {
        advanceGlides();
        const int count = std::min(kSubBlockFrames, frames - done);
        runBands(interleaved + 2 * done, count);
        done += count;
    }
    runBands(interleaved + 2 * done, frames - done);
}

}  // namespace tocko::audio
