#include "tools/synth/stroke_designer.h"

#include "tools/synth/random_stream.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace tocko::synth {
namespace {

// Every stroke starts half a millisecond in, so the recording opens on silence.
constexpr double kOnset = 0.0005;

// Bigger keys have bigger, lower caps, couple into lower body modes and land over a longer contact
// (more mass behind the cap); the long ones ride on a stabiliser wire that rattles. Where the key
// sits decides which of the plate's modes it drives, how stiff the plate is under it and how much
// of the case wall it rings.
struct KeyGeometry {
    double capScale;
    double bodyScale;
    double decayScale;
    double contactScale;
    double rattle;  // 0 without a stabiliser
    double plateX;  // where the key presses on the plate, 0..1 between its supports
    double plateHalfWidth;  // half the key's width on the same scale
    double plateY;
    double edge;    // 1 against the case wall, towards 0 in the middle of the plate
};

// The rows' keycaps: the far rows stand taller (more shell, a lower ring), the near ones lower.
constexpr double kRowCap[kBoardRows] = {0.93, 0.95, 0.97, 1.0, 1.025, 1.01};
// A board about 18 keys wide and 6 rows deep, its plate held a little inside the case walls.
constexpr double kBoardWidthUnits = 18.0;

KeyGeometry geometryFor(const BoardPlace& place) {
    const double width = place.widthUnits;
    const double rowMiddle = place.row + 0.5;
    // The case's bezel keeps the wall about half a key beyond the outer keys.
    const double fromWall = 0.5 + std::min({place.across * kBoardWidthUnits, (1.0 - place.across) * kBoardWidthUnits,
                                            rowMiddle, kBoardRows - rowMiddle});
    KeyGeometry key;
    key.edge = std::exp(-fromWall / 1.5);
    key.plateX = 0.06 + 0.88 * place.across;
    key.plateHalfWidth = 0.88 * 0.5 * width / kBoardWidthUnits;
    key.plateY = 0.06 + 0.8 * rowMiddle / kBoardRows;
    // How far the plate gives under the key: most between its supports, nothing at them.
    const double flex = std::sin(std::numbers::pi * key.plateX) * std::sin(std::numbers::pi * key.plateY);
    key.capScale = kRowCap[std::clamp(place.row, 0, kBoardRows - 1)] * std::pow(width, -0.38);
    key.bodyScale = std::pow(width, -0.135);
    // The case wall damps the plate near it; where the plate gives, the landing is softer and
    // duller, and stiffer and brighter where it does not. A long key's bar spreads its landing,
    // so where it sits matters less.
    key.decayScale = std::pow(width, 0.143) * (1.0 - 0.1 * key.edge);
    key.contactScale = std::pow(width, 0.32) * (1.0 - (0.2 * (1.0 - flex) + 0.12 * key.edge) / width);
    key.rattle = place.stabilised ? 0.5 + 0.5 * std::clamp((width - 2.0) / 4.25, 0.0, 1.0) : 0.0;
    return key;
}

const BoardPlace kAlphaPlace{"alpha", 3, 0.45, 1.0, false, ""};
const BoardPlace kSpacePlace{"space", 5, 0.42, 6.25, true, ""};
const BoardPlace kEnterPlace{"enter", 3, 0.76, 2.25, true, ""};
const BoardPlace kBackspacePlace{"backspace", 1, 0.76, 2.0, true, ""};

struct Board {
    std::vector<Mode> body;     // keycap, plate and case together
    std::vector<Mode> cap;      // the keycap's hollow shell
    std::vector<Mode> housing;  // the switch housing, struck by the stem at either end of travel
    std::vector<Mode> spring;   // the coil spring's ping; lube kills it
    std::vector<Mode> wall;     // the case wall, rung by the keys next to it
};

// Many inharmonic modes from the body's lowest up to 14 kHz, damped harder the higher they are
// and each a little off the trend, so the decay is a damped rush rather than a chord. The board is
// the same under every key of a pack; the key changes how it couples: each mode has its own pattern
// of nodes over the plate, and a key pressing near a node hardly drives that mode.
std::vector<Mode> bodyModes(const SwitchCharacter& c, const KeyGeometry& key) {
    RandomStream random(c.seed ^ 0xB0D1ull);
    constexpr int kModes = 40;
    const double lowest = c.bodyHz * key.bodyScale;
    const double octaves = std::log2(14000.0 / lowest);
    std::vector<Mode> modes;
    for (int i = 0; i < kModes; ++i) {
        const double hz = lowest * std::exp2(octaves * (i + random.between(0.0, 0.9)) / kModes);
        const double decay = c.bodyDecayMs / 1000.0 * key.decayScale * std::pow(lowest / hz, 0.85) *
                             random.between(0.75, 1.3);
        // A board is a small radiator: its lowest modes carry the thump but reach the air weakly.
        const double radiation = hz / (hz + 250.0);
        const double gain = radiation * std::pow(10.0, c.tiltDbPerOctave * std::log2(hz / 1000.0) / 20.0) *
                            random.between(0.4, 1.0) * 0.45;
        // Higher modes have more half-waves across the plate, more of them along its length.
        const double alongWaves = 1.0 + std::floor(random.unit() * (1.0 + 0.3 * i));
        const double acrossWaves = 1.0 + std::floor(random.unit() * (1.0 + 0.08 * i));
        // The plate's cut-outs and screw posts shift each mode's pattern: no two places are
        // mirror images of each other.
        const double alongPhase = random.between(0.0, 1.2);
        const double across = std::abs(std::sin(std::numbers::pi * acrossWaves * key.plateY + random.between(0.0, 1.2)));
        // A long key lands on its bar's ends and its middle: it drives the mode as the three do.
        double along = 0.0;
        for (const double x : {key.plateX - key.plateHalfWidth, key.plateX, key.plateX + key.plateHalfWidth}) {
            along += std::abs(std::sin(std::numbers::pi * alongWaves * x + alongPhase)) / 3.0;
        }
        // A keycap is no point: even on a node it drives the mode a little.
        const double coupling = 0.5 + 0.5 * along * across;
        modes.push_back({hz, std::max(decay, 0.0015), gain * coupling});
    }
    return modes;
}

Board boardFor(const SwitchCharacter& c, const KeyGeometry& key) {
    Board board;
    board.body = bodyModes(c, key);
    const double capHz = c.capHz * key.capScale;
    const double capT = 0.012 * std::sqrt(key.decayScale);
    board.cap = {{capHz, capT, 0.7}, {capHz * 1.47, capT * 0.75, 0.45}, {capHz * 2.09, capT * 0.5, 0.3}};
    const double housingHz = 5400.0 * std::pow(c.capHz / 2500.0, 0.3);
    board.housing = {{housingHz, 0.004, 0.5}, {housingHz * 1.37, 0.003, 0.3}};
    board.spring = {{4100.0, 0.025, c.pingLevel}, {6300.0, 0.018, c.pingLevel * 0.6}};
    const double wallHz = 3.1 * c.bodyHz;
    const double wallT = c.bodyDecayMs / 1000.0 * 0.4;
    board.wall = {{wallHz, wallT, 0.2 * key.edge}, {wallHz * 1.53, wallT * 0.8, 0.13 * key.edge},
                  {wallHz * 2.31, wallT * 0.6, 0.1 * key.edge}};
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

// The crack of a contact: shorter and brighter the harder the parts.
ContactNoise contactNoise(double contactSeconds, double level) {
    return {level * std::sqrt(0.0001 / contactSeconds), 0.00025 + 1.5 * contactSeconds, 800.0,
            std::min(16000.0, 1.6 / contactSeconds)};
}

// However soft the cap lands, the stem still strikes its housing at either end of travel: hard
// plastic on hard plastic, the bright crack on top of every landing. A dome takes most of it.
// The long keys' heavier caps and bars take the top off its crack.
Impact stemCrack(const SwitchCharacter& c, const KeyGeometry& key, const Board& board, double time, double strength) {
    const double level = (c.mechanism == Mechanism::rubberDome ? 2.8 : 2.2) * std::sqrt(0.15 / c.contactMs);
    return {time, strength * level, 0.00007, board.housing, {1.0, 0.0003, 2000.0, 16000.0 / key.contactScale}};
}

// The jacket, leaf or bar snapping: a very short, bright, metallic hit; a bar is larger and lower.
Impact clickImpact(const SwitchCharacter& c, double time, double strength) {
    const double hz = (c.mechanism == Mechanism::clickBar ? 3300.0 : 4300.0) * std::pow(c.capHz / 2500.0, 0.4);
    const double ring = c.mechanism == Mechanism::clickBar ? 1.4 : 1.0;
    return {time, strength, 0.00004, {{hz, 0.005 * ring, 1.0}, {hz * 1.58, 0.004 * ring, 0.7}, {hz * 2.37, 0.003, 0.45}},
            {0.9, 0.0003, 2500.0, 15000.0}};
}

// The buckling coil's ping: struck by the buckle, the spring rings on one clear mode (with a weak,
// inharmonic overtone) for tens of milliseconds after the click, over the barrel's short rattle.
// That line standing above the board's rush is what makes the switch recognisable.
std::vector<Mode> bucklingSpringModes(const SwitchCharacter& c) {
    const double g = c.pingLevel;
    return {{c.pingHz, 0.11, 0.2 * g}, {c.pingHz * 2.76, 0.04, 0.06 * g}, {1900.0, 0.03, 0.25 * g},
            {3850.0, 0.025, 0.2 * g}};
}

// The stabiliser wire knocking in its housings, three times within `within` seconds of `after`.
void addRattle(const KeyGeometry& key, double after, double within, double amount, RandomStream& random,
               StrokeRecipe& recipe) {
    const std::vector<Mode> wire = {{1150.0, 0.015, 1.0}, {1950.0, 0.01, 0.6}, {3100.0, 0.006, 0.4}};
    for (int i = 0; i < 3; ++i) {
        const double strength = amount * key.rattle * random.between(0.6, 1.2);
        recipe.impacts.push_back({after + random.between(0.25, 1.0) * within, strength, 0.00015, wire,
                                  {0.4, 0.0004, 1500.0, 9000.0}});
    }
}

// Returns when the key lands.
double addPress(const SwitchCharacter& c, const KeyGeometry& key, const Board& board, RandomStream& random,
                StrokeRecipe& recipe) {
    const double travel = c.travelMs / 1000.0 * random.between(0.93, 1.07);
    const double bottomOut = kOnset + travel;
    // The fingertip meets the keycap: a faint tick of the cap rocking on its stem.
    recipe.impacts.push_back({kOnset, 0.35, 0.00025, board.cap,
                              {0.25, 0.0004, 1500.0, 9000.0 / key.contactScale}});
    double contact = c.contactMs / 1000.0 * key.contactScale;
    std::vector<Mode> landing = joined({board.body, board.cap, board.housing, board.spring, board.wall});
    switch (c.mechanism) {
        case Mechanism::linear:
            break;
        case Mechanism::tactile:
            // The stem's leg rides over the leaf: a soft, low bump before the landing.
            recipe.impacts.push_back({kOnset + 0.45 * travel, c.eventLevel, 0.0007,
                                      joined({scaled(board.body, 0.5), scaled(board.cap, 0.5)}),
                                      {0.2, 0.001, 400.0, 3500.0}});
            break;
        case Mechanism::clickJacket:
        case Mechanism::clickBar:
            recipe.impacts.push_back(clickImpact(c, kOnset + 0.55 * travel, c.eventLevel));
            break;
        case Mechanism::bucklingSpring: {
            Impact buckle = clickImpact(c, kOnset + 0.6 * travel, c.eventLevel);
            buckle.modes = joined({buckle.modes, bucklingSpringModes(c)});
            recipe.impacts.push_back(buckle);
            break;
        }
        case Mechanism::rubberDome:
            // The dome gives way under the slider: dull, and heard through the case.
            recipe.impacts.push_back({kOnset + 0.4 * travel, c.eventLevel, 0.0012,
                                      joined({scaled(board.body, 0.6), scaled(board.cap, 0.3)}),
                                      {0.15, 0.0015, 300.0, 2500.0}});
            landing = joined({scaled(board.body, 1.3), board.cap, scaled(board.housing, 0.2)});
            break;
    }
    recipe.impacts.push_back({bottomOut, 1.0, contact, landing, contactNoise(contact, 0.9)});
    recipe.impacts.push_back(stemCrack(c, key, board, bottomOut, 1.0));
    // The stem bounces once off the bottom of the housing and settles.
    const double settle = bottomOut + random.between(0.0009, 0.0014);
    recipe.impacts.push_back({settle, 0.2, contact, joined({board.cap, board.housing}), contactNoise(contact, 0.3)});
    if (key.rattle > 0.0) {
        // The bar's far end lands a moment later than the near one.
        recipe.impacts.push_back({bottomOut + random.between(0.0012, 0.002), 0.4, contact, landing,
                                  contactNoise(contact, 0.5)});
        addRattle(key, bottomOut, 0.035, 0.07, random, recipe);
    }
    recipe.peakDbfs = c.peakDbfs;
    // A long key's longer ring is heard even where the board damps it quickly.
    recipe.minSeconds = 0.045 * key.decayScale;
    recipe.maxSeconds = 0.245;
    return bottomOut;
}

// Returns when the stem tops out.
double addRelease(const SwitchCharacter& c, const KeyGeometry& key, const Board& board, RandomStream& random,
                  StrokeRecipe& recipe) {
    double topOut = kOnset;
    // The stem hits the top of the housing: hard plastic on hard plastic, a brighter, lighter hit
    // than the landing, with only a little of the body behind it.
    double contact = c.contactMs / 1000.0 * 0.4;
    std::vector<Mode> modes = joined({scaled(board.housing, 1.3), scaled(board.cap, 1.0, 1.08, 0.7),
                                      scaled(board.body, 0.35, 1.0, 0.55), scaled(board.spring, 1.5)});
    switch (c.mechanism) {
        case Mechanism::linear:
            break;
        case Mechanism::tactile:
            recipe.impacts.push_back({kOnset, 0.4 * c.eventLevel, 0.0006, scaled(board.cap, 0.5),
                                      {0.15, 0.0008, 600.0, 5000.0}});
            topOut += 0.0016;
            break;
        case Mechanism::clickJacket:
        case Mechanism::clickBar:
            // The jacket or bar snaps back on the way up, before the stem tops out.
            recipe.impacts.push_back(clickImpact(c, kOnset, 0.35 * c.eventLevel));
            topOut += 0.0018;
            break;
        case Mechanism::bucklingSpring: {
            Impact unbuckle = clickImpact(c, kOnset, 0.45 * c.eventLevel);
            unbuckle.modes = joined({unbuckle.modes, scaled(bucklingSpringModes(c), 0.8, 1.0, 0.8)});
            recipe.impacts.push_back(unbuckle);
            topOut += 0.0015;
            break;
        }
        case Mechanism::rubberDome:
            // The slider returns on the dome and knocks on the top of the housing, muffled.
            contact = c.contactMs / 1000.0 * 0.35;
            modes = joined({scaled(board.body, 0.5, 1.0, 0.55), scaled(board.cap, 0.7, 1.0, 0.7),
                            scaled(board.housing, 0.8)});
            break;
    }
    recipe.impacts.push_back({topOut, c.topOut, contact, modes, contactNoise(contact, 0.8)});
    recipe.impacts.push_back(stemCrack(c, key, board, topOut, 0.7 * c.topOut));
    // Released, the bar is held by the springs alone: its wire settles sooner than after a landing.
    if (key.rattle > 0.0) addRattle(key, topOut, 0.015, 0.05, random, recipe);
    recipe.peakDbfs = std::max(-5.7, c.peakDbfs - 2.0 - 2.0 * (1.0 - c.topOut));
    recipe.minSeconds = 0.03;
    recipe.maxSeconds = 0.175;
    return topOut;
}

// A small, well-damped recording room: its tail is what keeps the decay a rush instead of lines.
Room roomFor(const SwitchCharacter& c, const KeyGeometry& key, bool press) {
    return {press ? 0.05 : 0.04, (press ? 0.07 : 0.04) * std::sqrt(key.decayScale),
            std::max(8000.0, 3.0 * c.capHz)};
}

// The case on its feet and the desk under it, set going by the landing: a low rumble that starts
// some 42 dB under the stroke and is 60 to 70 dB under it 100 ms on. In fast typing it lies far
// below the next key, so it adds the body a real recording has without smearing the strokes.
// A long key keeps the desk going longer; a release pushes far less into it.
DeskTail deskTailFor(const SwitchCharacter& c, const KeyGeometry& key, bool press, double after) {
    return {std::pow(10.0, (press ? -42.0 : -50.0) / 20.0), after, (press ? 0.26 : 0.22) * std::pow(key.bodyScale, -1.2),
            std::clamp(2.5 * c.bodyHz, 350.0, 800.0)};
}

std::uint64_t seedFor(std::uint64_t base, std::string_view place, const QString& state) {
    const QByteArray name = QByteArray(place.data(), static_cast<qsizetype>(place.size())) + '_' + state.toLatin1();
    return seedFromText(std::string_view(name.constData(), static_cast<std::size_t>(name.size())), base);
}

}  // namespace

const BoardPlace& categoryPlace(const QString& category) {
    if (category == sound::kSpace) return kSpacePlace;
    if (category == sound::kEnter) return kEnterPlace;
    if (category == sound::kBackspace) return kBackspacePlace;
    return kAlphaPlace;
}

StrokeRecipe designKeyStroke(const SwitchCharacter& character, const BoardPlace& place, const QString& state) {
    const KeyGeometry key = geometryFor(place);
    const Board board = boardFor(character, key);
    const bool press = state == QLatin1String("down");
    StrokeRecipe recipe;
    // One take for every plain key, so that the place alone tells them apart; each long key, with
    // its bar, is a take of its own.
    recipe.seed = seedFor(character.seed, place.stabilised ? place.name : kAlphaPlace.name, state);
    RandomStream random(recipe.seed ^ 0x5EED);
    const double landing = press ? addPress(character, key, board, random, recipe)
                                 : addRelease(character, key, board, random, recipe);
    // Keys by the case wall sound a little louder and hollower than those over the plate's middle.
    recipe.peakDbfs = std::min(-1.0, recipe.peakDbfs + 0.8 * (key.edge - 0.3));
    recipe.room = roomFor(character, key, press);
    recipe.tail = deskTailFor(character, key, press, landing);
    recipe.cutBelowPeakDb = 70.0;
    return recipe;
}

StrokeRecipe designMouseStroke(const QString& state) {
    const bool press = state == QLatin1String("down");
    const double shell = press ? 1.0 : 0.6;
    const double pitch = press ? 1.0 : 1.08;
    const std::vector<Mode> modes = {{3100.0 * pitch, 0.005, 1.0},  {5200.0 * pitch, 0.004, 0.6},
                                     {7600.0 * pitch, 0.003, 0.35}, {1250.0 * pitch, 0.02, 0.5 * shell},
                                     {2100.0 * pitch, 0.012, 0.3 * shell}};
    const ContactNoise snap{0.4, 0.0006, 3000.0, 12000.0};
    StrokeRecipe recipe;
    recipe.seed = seedFor(seedFromText("mouse"), "mouse", state);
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
