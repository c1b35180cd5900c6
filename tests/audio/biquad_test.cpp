// Sections run in series, checked against the textbook recursion in double precision: each channel
// keeps its own state, every section sees the previous one's output, and a block split anywhere
// (within one pass or across passes of a long chain) continues where the last block stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "audio/biquad.h"

namespace tocko::audio {
namespace {

struct ReferenceSection {
    BiquadCoefficients c;
    double z1[2] = {0.0, 0.0}, z2[2] = {0.0, 0.0};

    double tick(double x, int channel) {
        const double y = c.b0 * x + z1[channel];
        z1[channel] = c.b1 * x - c.a1 * y + z2[channel];
        z2[channel] = c.b2 * x - c.a2 * y;
        return y;
    }
};

// A mix of the designs the equaliser and the bass boost use, strong enough to ring.
std::vector<BiquadCoefficients> designs(int count) {
    std::vector<BiquadCoefficients> made;
    for (int k = 0; k < count; ++k) {
        const double centre = 80.0 * std::pow(1.9, k);
        switch (k % 4) {
        case 0: made.push_back(BiquadCoefficients::lowShelf(centre, 2.2)); break;
        case 1: made.push_back(BiquadCoefficients::peaking(centre, 1.4, 0.35)); break;
        case 2: made.push_back(BiquadCoefficients::lowPass(centre * 4.0, 0.7071)); break;
        default: made.push_back(BiquadCoefficients::highShelf(centre, 1.8)); break;
        }
    }
    return made;
}

// Left and right differ, so a crossed or shared channel state shows.
std::vector<float> stereoNoise(int frames) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> samples(2 * frames);
    for (int i = 0; i < frames; ++i) {
        samples[2 * i] = noise(random);
        samples[2 * i + 1] = 0.3f * std::sin(0.01f * float(i));
    }
    return samples;
}

TEST(StereoBiquad, SectionsInSeriesMatchTheRecursionAcrossBlockSplits) {
    constexpr int kFrames = 2048;
    const struct Case {
        const char* name;
        int sections;
        std::vector<int> blocks;  // lengths, repeated until kFrames are done
    } cases[] = {
        {"OneSectionOneBlock", 1, {kFrames}},
        {"FiveBandsDeviceBlocks", 5, {512}},
        {"EightSectionsOddBlocks", 8, {1, 7, 300, 2}},
        {"ElevenSectionsTakeTwoPasses", 11, {333}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BiquadCoefficients> coefficients = designs(c.sections);
        std::vector<StereoBiquad> sections(c.sections);
        std::vector<ReferenceSection> reference(c.sections);
        for (int k = 0; k < c.sections; ++k) sections[k].coefficients = reference[k].c = coefficients[k];
        std::vector<StereoBiquad*> chain;
        for (StereoBiquad& section : sections) chain.push_back(&section);

        const std::vector<float> input = stereoNoise(kFrames);
        std::vector<float> output = input;
        for (int done = 0, next = 0; done < kFrames; next = (next + 1) % int(c.blocks.size())) {
            const int frames = std::min(c.blocks[next], kFrames - done);
            StereoBiquad::processInSeries(chain, output.data() + 2 * done, frames);
            done += frames;
        }

        double largestError = 0.0, largestLevel = 0.0;
        for (int i = 0; i < kFrames; ++i)
            for (int channel = 0; channel < 2; ++channel) {
                double expected = input[2 * i + channel];
                for (ReferenceSection& section : reference) expected = section.tick(expected, channel);
                largestError = std::max(largestError, std::abs(expected - output[2 * i + channel]));
                largestLevel = std::max(largestLevel, std::abs(expected));
            }
        EXPECT_GT(largestLevel, 0.1);
        EXPECT_LT(largestError, 1e-4 * largestLevel);
    }
}

TEST(StereoBiquad, OutOfPlaceLeavesTheInputAndKeepsTheStateForTheNextBlock) {
    StereoBiquad whole, split;
    whole.coefficients = split.coefficients = BiquadCoefficients::lowPass(150.0, 0.7071);
    const std::vector<float> input = stereoNoise(1024);
    const std::vector<float> kept = input;
    std::vector<float> wholeOut(input.size()), splitOut(input.size());
    whole.process(input.data(), wholeOut.data(), 1024);
    split.process(input.data(), splitOut.data(), 100);
    split.process(input.data() + 200, splitOut.data() + 200, 924);
    EXPECT_EQ(input, kept);
    EXPECT_EQ(wholeOut, splitOut);
    EXPECT_GT(whole.tail(), 0.0f);
}

}  // namespace
}  // namespace tocko::audio
