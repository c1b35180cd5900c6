#include "tools/synth/switch_character.h"

#include "tools/synth/random_stream.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace tocko::synth {
namespace {

struct Voice {
    std::string_view id;
    SwitchCharacter character;
};

using M = Mechanism;

// mechanism, contact ms, body Hz, body decay ms, tilt dB/oct, cap Hz, event, ping, top-out, travel ms,
// peak dBFS (and a buckling spring's ping Hz). Dark packs keep a bright contact on top of their body: every real switch clicks a little.
constexpr std::array kVoices = {
    // WARM / LINEAR: POM housing, a soft-edged, rounded landing.
    Voice{"novelkeys-cream", {M::linear, 0.20, 185, 65, -1.5, 2000, 0.0, 0.08, 0.8, 4.0, -2.5}},
    // DEEP / LINEAR: heavy stem, low and long case.
    Voice{"gateron-ink-black", {M::linear, 0.24, 140, 70, -2.5, 1550, 0.0, 0.05, 0.6, 4.3, -2.1}},
    // LIGHT / LINEAR: a light spring and stem: a small, high, quiet tick with little body behind it.
    Voice{"gateron-ink-red", {M::linear, 0.13, 340, 38, 0.5, 3600, 0.0, 0.14, 0.6, 3.4, -3.4}},
    // SMOOTH / LINEAR: factory-lubed, so no spring ping.
    Voice{"gateron-turquoise-tealios", {M::linear, 0.17, 225, 60, -0.8, 2450, 0.0, 0.02, 0.6, 3.7, -2.8}},
    // ROUND / TACTILE: a big early bump and a firm top-out.
    Voice{"drop-holy-panda", {M::tactile, 0.15, 205, 65, -0.5, 2250, 0.55, 0.10, 0.95, 4.4, -2.3}},
    // SOFT / LINEAR: a silencing pad under the stem.
    Voice{"durock-alpaca", {M::linear, 0.32, 195, 55, -2.2, 2050, 0.0, 0.02, 0.5, 4.1, -3.8}},
    // HEAVY / CLICKY: a thick click bar and a heavy spring.
    Voice{"kailh-box-navy", {M::clickBar, 0.13, 175, 85, 0.0, 2600, 1.5, 0.18, 0.9, 3.6, -1.6}},
    // CRISP / CLICKY: a click leaf, hard and high.
    Voice{"alps-skcm-blue", {M::clickJacket, 0.08, 245, 60, 2.0, 3450, 0.85, 0.12, 0.8, 3.8, -1.5}},
    // CLASSIC / CLICKY: a buckling spring in a steel-plated, heavy case.
    Voice{"ibm-buckling-spring", {M::bucklingSpring, 0.10, 135, 70, 0.5, 2500, 1.2, 0.55, 0.75, 3.8, -1.3, 2900}},
    // DEEP / CAPACITIVE: a rubber dome, a deep and muted landing.
    Voice{"topre-classic", {M::rubberDome, 0.30, 160, 50, -2.5, 1700, 0.45, 0.02, 0.75, 4.0, -2.4}},
    // SOLID / LINEAR: a firm, mid-weight landing.
    Voice{"akko-cs-jelly-black", {M::linear, 0.15, 200, 70, -1.0, 2150, 0.0, 0.10, 0.7, 4.0, -2.2}},
    // BRIGHT / CLICKY: a click jacket, small and high.
    Voice{"akko-clicky-pink", {M::clickJacket, 0.09, 345, 45, 2.5, 3900, 0.8, 0.2, 0.6, 3.2, -2.5}},
    // CLEAN / LINEAR: even, neither dark nor bright.
    Voice{"akko-piano-pro", {M::linear, 0.14, 240, 70, 0.0, 2700, 0.0, 0.07, 0.65, 3.8, -2.6}},
    // CREAMY / LINEAR: soft-edged and slightly muffled.
    Voice{"akko-v3-pro-cream-yellow", {M::linear, 0.25, 205, 65, -1.8, 2250, 0.0, 0.03, 0.6, 3.9, -3.0}},
    // POPPY / LINEAR: short travel and a loud, snappy top-out.
    Voice{"aflion-carrot", {M::linear, 0.11, 285, 48, 1.0, 3050, 0.0, 0.12, 1.0, 3.0, -2.3}},
    // CLEAN / MODERN: gasket mount and foam, the case barely rings.
    Voice{"iqunix-mq80", {M::linear, 0.16, 230, 40, -0.3, 2600, 0.0, 0.04, 0.6, 3.8, -2.9}},
    // BALANCED / TACTILE: a mild bump in a hollow case.
    Voice{"keychron-k2-max-brown", {M::tactile, 0.17, 210, 75, 0.0, 2500, 0.35, 0.12, 0.7, 4.0, -2.6}},
    // QUIET / LINEAR: dampened stem and case.
    Voice{"keychron-k2-max-red", {M::linear, 0.40, 235, 42, -1.8, 2350, 0.0, 0.02, 0.4, 4.0, -4.0}},
    // PUNCHY / LINEAR: short travel and a hard, low landing: a loud thump under the crack.
    Voice{"lofree-flow-2-pulse", {M::linear, 0.16, 150, 80, -1.2, 1900, 0.0, 0.06, 0.9, 2.7, -1.5}},
    // AIRY / LINEAR: light and high, little body.
    Voice{"lofree-flow-2-surfer", {M::linear, 0.15, 295, 42, 2.0, 3350, 0.0, 0.06, 0.6, 3.6, -2.9}},
    // DARK / LINEAR: a low body, at the dark end of what real boards do.
    Voice{"lofree-flow-2-void", {M::linear, 0.26, 150, 50, -2.4, 1700, 0.0, 0.04, 0.6, 4.0, -2.7}},
};

}  // namespace

SwitchCharacter SwitchCharacter::fromPack(const SoundPack& pack) {
    const QByteArray id = pack.id.toUtf8();
    const std::string_view text(id.constData(), static_cast<std::size_t>(id.size()));
    const auto it = std::find_if(kVoices.begin(), kVoices.end(), [&](const Voice& voice) { return voice.id == text; });
    if (it == kVoices.end()) throw std::invalid_argument("no synthesiser voice for pack " + id.toStdString());
    SwitchCharacter character = it->character;
    character.seed = seedFromText(text);
    return character;
}

}  // namespace tocko::synth
