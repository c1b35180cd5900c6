#include "tools/synth/switch_character.h"

#include "tools/synth/random_stream.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tocko::synth {
namespace {

struct Timbre {
    std::string_view word;
    double brightness, depth, softness, ring, topOut, loudness;
};

// The first word of a character line: what the switch sounds like.
constexpr std::array kTimbres = {
    Timbre{"WARM", -0.5, 0.55, 0.5, 0.2, 0.4, 0.55},
    Timbre{"DEEP", -0.8, 0.9, 0.35, 0.3, 0.4, 0.7},
    Timbre{"LIGHT", 0.35, 0.1, 0.2, 0.3, 0.5, 0.4},
    Timbre{"SMOOTH", -0.1, 0.4, 0.5, 0.2, 0.4, 0.5},
    Timbre{"ROUND", -0.3, 0.6, 0.45, 0.2, 0.5, 0.6},
    Timbre{"SOFT", -0.35, 0.4, 0.8, 0.1, 0.3, 0.35},
    Timbre{"HEAVY", -0.15, 0.8, 0.1, 0.5, 0.6, 0.95},
    Timbre{"CRISP", 0.8, 0.2, 0.0, 0.5, 0.6, 0.8},
    Timbre{"CLASSIC", 0.2, 0.7, 0.05, 0.9, 0.6, 1.0},
    Timbre{"SOLID", -0.2, 0.7, 0.25, 0.3, 0.5, 0.7},
    Timbre{"BRIGHT", 1.0, 0.1, 0.0, 0.5, 0.6, 0.75},
    Timbre{"CLEAN", 0.15, 0.45, 0.3, 0.2, 0.5, 0.6},
    Timbre{"CREAMY", -0.4, 0.5, 0.65, 0.1, 0.4, 0.5},
    Timbre{"POPPY", 0.3, 0.4, 0.1, 0.2, 0.9, 0.7},
    Timbre{"BALANCED", 0.0, 0.5, 0.3, 0.3, 0.5, 0.6},
    Timbre{"QUIET", -0.3, 0.3, 0.9, 0.0, 0.2, 0.1},
    Timbre{"PUNCHY", 0.0, 0.8, 0.1, 0.3, 0.6, 0.9},
    Timbre{"AIRY", 0.5, 0.1, 0.4, 0.2, 0.4, 0.45},
    Timbre{"DARK", -0.75, 0.6, 0.45, 0.15, 0.35, 0.5},
};

constexpr Timbre kNeutral{"", 0.0, 0.5, 0.3, 0.3, 0.5, 0.6};

Timbre timbreFor(const QString& word) {
    const QByteArray latin = word.toLatin1();
    const std::string_view text(latin.constData(), static_cast<std::size_t>(latin.size()));
    const auto it = std::find_if(kTimbres.begin(), kTimbres.end(), [&](const Timbre& t) { return t.word == text; });
    return it == kTimbres.end() ? kNeutral : *it;
}

Mechanism mechanismFor(const SoundPack& pack, const QString& word) {
    if (word == QLatin1String("CLICKY")) {
        return pack.name.contains(QLatin1String("Buckling Spring"), Qt::CaseInsensitive) ? Mechanism::bucklingSpring
                                                                                        : Mechanism::clicky;
    }
    if (word == QLatin1String("TACTILE")) return Mechanism::tactile;
    if (word == QLatin1String("CAPACITIVE")) return Mechanism::capacitive;
    return Mechanism::linear;
}

}  // namespace

SwitchCharacter SwitchCharacter::fromPack(const SoundPack& pack) {
    const QStringList words = pack.kind.split(QLatin1String(" / "));
    const Timbre timbre = timbreFor(words.value(0));

    SwitchCharacter character;
    character.mechanism = mechanismFor(pack, words.value(1));
    // A "modern" board is gasket-mounted and foam-filled: the case rings far less.
    character.caseDamping = words.value(1) == QLatin1String("MODERN") ? 0.5 : 0.0;
    character.depth = timbre.depth;
    character.softness = timbre.softness;
    character.ring = timbre.ring;
    character.topOut = timbre.topOut;
    character.loudness = timbre.loudness;

    // A pale housing or cap colour reads as a brighter sound, a dark one as a deeper sound, and
    // a red-leaning one as a warmer sound.
    const double red = ((pack.color >> 16) & 0xFF) / 255.0;
    const double green = ((pack.color >> 8) & 0xFF) / 255.0;
    const double blue = (pack.color & 0xFF) / 255.0;
    const double luminance = 0.2126 * red + 0.7152 * green + 0.0722 * blue;
    const double warmth = red - blue;
    character.brightness = std::clamp(timbre.brightness + 0.3 * (luminance - 0.6) - 0.1 * warmth, -1.0, 1.0);
    character.depth = std::clamp(timbre.depth + 0.2 * (0.6 - luminance), 0.0, 1.0);

    const QByteArray id = pack.id.toUtf8();
    character.seed = seedFromText(std::string_view(id.constData(), static_cast<std::size_t>(id.size())));
    RandomStream random(character.seed);
    character.detune = random.between(0.95, 1.05);
    character.decayStretch = random.between(0.9, 1.1);
    return character;
}

}  // namespace tocko::synth
