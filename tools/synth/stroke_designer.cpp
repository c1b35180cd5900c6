#include "tools/synth/stroke_designer.h"

#include "tools/synth/random_stream.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tocko::synth {
namespace {

// Every stroke starts half a millisecond in, so the recording opens on silence.
constexpr double kOnset = 0.0005;

// Bigger keys have bigger, lower caps and longer, softer decays; only the space bar's stabiliser
// wire rattles audibly.
struct KeyGeometry {
    double capScale;
    double bodyScale;
    double decayScale;
    double caseCoupling;  // a long key spreads its landing over more of the case
    bool stabilisedBar;
};

KeyGeometry geometryFor(const QString& category) {
    if (category == QLatin1String("space")) return {0.46, 0.84, 1.8, 1.4, true};
    if (category == QLatin1String("enter")) return {0.7, 0.92, 1.35, 1.15, false};
    if (category == QLatin1String("backspace")) return {0.74, 0.94, 1.3, 1.15, false};
    return {1.0, 1.0, 1.0, 1.0, false};
}

struct Board {
    std::vector<Mode> caseModes;
    std::vector<Mode> plateModes;
    std::vector<Mode> capModes;
    std::vector<Mode> housingModes;
    std::vector<Mode> springModes;  // the switch spring's faint ping; lube (softness) kills it
};

Board boardFor(const SwitchCharacter& c, const KeyGeometry& key) {
    Board board;
    const double decay = c.decayStretch * key.decayScale;
    const double caseHz = (250.0 - 130.0 * c.depth) * c.detune * key.bodyScale;
    const double caseT = (0.05 + 0.07 * c.depth) * (1.0 - 0.35 * c.softness) * (1.0 - 0.5 * c.caseDamping) * decay;
    const double caseGain = (0.35 + 0.6 * c.depth) * (1.0 - 0.4 * c.caseDamping) * key.caseCoupling;
    board.caseModes = {{caseHz, caseT, caseGain},
                       {caseHz * 1.71, caseT * 0.7, caseGain * 0.45},
                       {caseHz * 2.63, caseT * 0.5, caseGain * 0.25}};
    const double plateHz = 800.0 * (1.0 + 0.3 * c.brightness) * c.detune * key.bodyScale;
    const double plateT = (0.015 + 0.05 * c.ring) * decay;
    const double plateGain = 0.25 + 0.35 * c.ring;
    board.plateModes = {{plateHz, plateT, plateGain},
                        {plateHz * 1.53, plateT * 0.8, plateGain * 0.7},
                        {plateHz * 2.29, plateT * 0.6, plateGain * 0.5}};
    const double capHz = 2800.0 * (1.0 + 0.3 * c.brightness) * (1.0 - 0.15 * c.depth) * c.detune * key.capScale;
    const double capT = (0.006 + 0.008 * (1.0 - c.softness)) * key.decayScale;
    const double capGain = 0.45 + 0.35 * std::max(0.0, c.brightness);
    board.capModes = {{capHz, capT, capGain}, {capHz * 1.46, capT * 0.7, capGain * 0.6}};
    // The switch housing is the same under every key; a long key only damps it a little.
    const double housingHz = 5200.0 * (1.0 + 0.15 * c.brightness) * c.detune;
    const double housingGain = (0.15 + 0.35 * (1.0 - c.softness)) * (0.7 + 0.3 * c.brightness) / key.caseCoupling;
    board.housingModes = {{housingHz, 0.0035, housingGain}};
    // Only a stem switch's small coil spring pings; a buckling spring rings on its own terms and a
    // dome has no free spring.
    const bool stemSwitch = c.mechanism == Mechanism::linear || c.mechanism == Mechanism::tactile ||
                            c.mechanism == Mechanism::clicky;
    const double pingGain = stemSwitch ? 0.05 * c.ring * (1.0 - c.softness) : 0.0;
    const double pingT = 0.04 + 0.05 * c.ring;
    board.springModes = {{4100.0 * c.detune, pingT, pingGain}, {6300.0 * c.detune, pingT * 0.7, pingGain * 0.6}};
    return board;
}

std::vector<Mode> scaled(const std::vector<Mode>& modes, double gain, double frequency = 1.0, double decay = 1.0) {
    std::vector<Mode> out = modes;
    for (Mode& mode : out) {
        mode.gain *= gain;
        mode.frequencyHz *= frequency;
        mode.decaySeconds *= decay;
    }
    return out;
}

std::vector<Mode> joined(std::initializer_list<std::vector<Mode>> groups) {
    std::vector<Mode> out;
    for (const auto& group : groups) out.insert(out.end(), group.begin(), group.end());
    return out;
}

// The click leaf, click bar or buckling spring snapping: a very short, bright, metallic hit.
std::vector<Mode> clickModes(const SwitchCharacter& c) {
    const double hz = 3600.0 * (1.0 + 0.2 * c.brightness) * (1.0 - 0.1 * c.depth) * c.detune;
    return {{hz, 0.006, 1.0}, {hz * 1.58, 0.004, 0.7}, {hz * 2.37, 0.003, 0.45}};
}

// The long coil spring of a buckling-spring switch rings on after its snap.
std::vector<Mode> bucklingSpringModes(const SwitchCharacter& c) {
    const double d = c.detune;
    return {{1900.0 * d, 0.10, 0.2}, {2700.0 * d, 0.11, 0.35}, {3850.0 * d, 0.09, 0.28}, {5100.0 * d, 0.075, 0.2}};
}

ContactNoise contactNoiseFor(const SwitchCharacter& c, const KeyGeometry& key) {
    return {1.5 * (1.0 - 0.5 * c.softness), 0.0006 + 0.0015 * c.softness,
            3500.0 * (1.0 + 0.35 * c.brightness) * (1.0 - 0.3 * c.softness) * std::sqrt(key.capScale), 0.7};
}

double contactSecondsFor(const SwitchCharacter& c) { return 0.00006 + 0.0005 * c.softness; }

Impact clickImpact(const SwitchCharacter& c, double time, double strength) {
    return {time, strength, 0.00004, clickModes(c), {0.6, 0.0007, 6500.0, 0.9}};
}

// The stabiliser wire knocking in its housings after the bar lands.
void addRattle(const SwitchCharacter& c, double after, double amount, RandomStream& random, StrokeRecipe& recipe) {
    const double d = c.detune;
    const std::vector<Mode> wire = {{1100.0 * d, 0.015, 1.0}, {1900.0 * d, 0.01, 0.6}, {3000.0 * d, 0.006, 0.4}};
    for (int i = 0; i < 3; ++i) {
        const double strength = amount * (1.0 - 0.7 * c.softness) * random.between(0.6, 1.2);
        recipe.impacts.push_back({after + random.between(0.006, 0.03), strength, 0.00005, wire, {0.5, 0.0005, 2500.0, 1.0}});
    }
}

double pressPeakDbfs(const SwitchCharacter& c) { return -1.3 - 2.7 * (1.0 - c.loudness); }

void addPress(const SwitchCharacter& c, const KeyGeometry& key, const Board& board, RandomStream& random,
              StrokeRecipe& recipe) {
    double contact = contactSecondsFor(c);
    double bottomOut = kOnset;
    std::vector<Mode> bottomModes =
        joined({board.caseModes, board.plateModes, board.capModes, board.housingModes, board.springModes});
    double bottomStrength = 1.0;
    switch (c.mechanism) {
        case Mechanism::linear:
            break;
        case Mechanism::tactile:
            // The bump: the stem's leg rides over the leaf a few milliseconds before bottom-out.
            recipe.impacts.push_back({kOnset, 0.3, 0.0015 + 0.001 * c.softness,
                                      joined({scaled(board.plateModes, 0.6), scaled(board.caseModes, 0.5)}),
                                      {0.12, 0.002, 1400.0, 0.9}});
            bottomOut += 0.006 + 0.002 * c.softness;
            break;
        case Mechanism::clicky:
            recipe.impacts.push_back(clickImpact(c, kOnset, 1.0));
            bottomOut += 0.0042 + 0.0015 * c.depth;
            bottomStrength = 0.75;
            break;
        case Mechanism::bucklingSpring:
            recipe.impacts.push_back({kOnset, 1.3, 0.00004, joined({clickModes(c), bucklingSpringModes(c)}),
                                      {0.6, 0.0007, 6500.0, 0.9}});
            bottomOut += 0.0035;
            bottomStrength = 0.9;
            break;
        case Mechanism::capacitive:
            // The rubber dome collapses first; the slider then lands on the dome, softly and deep.
            recipe.impacts.push_back({kOnset, 0.3, 0.0025,
                                      joined({scaled(board.caseModes, 0.6), scaled(board.plateModes, 0.4)}),
                                      {0.1, 0.003, 900.0, 0.9}});
            bottomOut += 0.0055;
            contact += 0.0005;
            bottomModes = joined({scaled(board.caseModes, 1.5), board.plateModes, scaled(board.capModes, 0.6),
                                  scaled(board.housingModes, 0.2)});
            break;
    }
    ContactNoise noise = contactNoiseFor(c, key);
    if (c.mechanism == Mechanism::capacitive) {
        // The dome cushions the landing: little scrape, and that little muffled.
        noise.level *= 0.35;
        noise.centreHz *= 0.6;
    }
    recipe.impacts.push_back({bottomOut, bottomStrength, contact, bottomModes, noise});
    if (key.stabilisedBar) {
        // The bar's far end lands a moment later than the near one.
        recipe.impacts.push_back({bottomOut + random.between(0.0012, 0.002), 0.45 * bottomStrength, contact,
                                  bottomModes, noise});
        addRattle(c, bottomOut, 0.07, random, recipe);
    }
    recipe.peakDbfs = pressPeakDbfs(c);
    recipe.minSeconds = 0.045;
    recipe.maxSeconds = 0.245;
}

void addRelease(const SwitchCharacter& c, const KeyGeometry& key, const Board& board, RandomStream& random,
                StrokeRecipe& recipe) {
    double topOut = kOnset;
    double contact = contactSecondsFor(c) * 0.6;
    std::vector<Mode> modes = joined({scaled(board.housingModes, 1.3), scaled(board.capModes, 1.0, 1.1, 0.6),
                                      scaled(board.plateModes, 0.5, 1.0, 0.6), scaled(board.caseModes, 0.3, 1.0, 0.6),
                                      scaled(board.springModes, 1.5)});
    switch (c.mechanism) {
        case Mechanism::linear:
        case Mechanism::tactile:
            break;
        case Mechanism::clicky:
            // The click jacket or bar snaps back on the way up, before the stem tops out.
            recipe.impacts.push_back(clickImpact(c, kOnset, 0.4));
            topOut += 0.002;
            break;
        case Mechanism::bucklingSpring:
            modes = joined({modes, scaled(bucklingSpringModes(c), 0.6, 1.0, 0.7)});
            break;
        case Mechanism::capacitive:
            contact = 0.0008;
            modes = joined({scaled(board.caseModes, 0.5, 1.0, 0.6), scaled(board.plateModes, 0.4, 1.0, 0.6),
                            scaled(board.capModes, 0.5, 1.0, 0.6)});
            break;
    }
    ContactNoise noise = contactNoiseFor(c, key);
    noise.level *= 0.7;
    noise.centreHz *= 1.2;
    recipe.impacts.push_back({topOut, 1.0, contact, modes, noise});
    if (key.stabilisedBar) addRattle(c, topOut, 0.05, random, recipe);
    recipe.peakDbfs = std::max(-5.7, pressPeakDbfs(c) - 2.0 - 1.6 * (1.0 - c.topOut));
    recipe.minSeconds = 0.03;
    recipe.maxSeconds = 0.175;
}

std::uint64_t seedFor(std::uint64_t base, const QString& category, const QString& state) {
    const QByteArray name = (category + u'_' + state).toLatin1();
    return seedFromText(std::string_view(name.constData(), static_cast<std::size_t>(name.size())), base);
}

}  // namespace

StrokeRecipe designKeyStroke(const SwitchCharacter& character, const QString& category, const QString& state) {
    const KeyGeometry key = geometryFor(category);
    const Board board = boardFor(character, key);
    StrokeRecipe recipe;
    recipe.seed = seedFor(character.seed, category, state);
    RandomStream random(recipe.seed ^ 0x5EED);
    if (state == QLatin1String("down")) {
        addPress(character, key, board, random, recipe);
    } else {
        addRelease(character, key, board, random, recipe);
    }
    return recipe;
}

StrokeRecipe designMouseStroke(const QString& state) {
    const bool press = state == QLatin1String("down");
    const double shell = press ? 1.0 : 0.6;
    const double pitch = press ? 1.0 : 1.08;
    const std::vector<Mode> modes = {{3100.0 * pitch, 0.005, 1.0},  {5200.0 * pitch, 0.004, 0.6},
                                     {7600.0 * pitch, 0.003, 0.35}, {1250.0 * pitch, 0.02, 0.5 * shell},
                                     {2100.0 * pitch, 0.012, 0.3 * shell}};
    const ContactNoise snap{0.4, 0.0006, 6000.0, 0.9};
    StrokeRecipe recipe;
    recipe.seed = seedFor(seedFromText("mouse"), QStringLiteral("mouse"), state);
    recipe.impacts.push_back({kOnset, 1.0, 0.00004, modes, snap});
    if (press) {
        // The leaf bounces once on its contact.
        recipe.impacts.push_back({kOnset + 0.0007, 0.35, 0.00004, modes, snap});
    }
    recipe.peakDbfs = press ? -2.5 : -5.0;
    recipe.minSeconds = press ? 0.045 : 0.03;
    recipe.maxSeconds = press ? 0.245 : 0.175;
    return recipe;
}

}  // namespace tocko::synth
