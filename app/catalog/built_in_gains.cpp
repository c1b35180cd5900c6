#include "app/catalog/built_in_gains.h"

#include <string_view>

namespace tocko {

namespace {

struct Gain {
    std::string_view id;
    double gain;
};

constexpr Gain kGains[] = {
    {"novelkeys-cream", 0.8414},
    {"gateron-ink-black", 0.8222},
    {"gateron-ink-red", 1.2303},
    {"gateron-turquoise-tealios", 0.8913},
    {"drop-holy-panda", 1.0471},
    {"durock-alpaca", 0.9016},
    {"kailh-box-navy", 0.9441},
    {"alps-skcm-blue", 1.1885},
    {"ibm-buckling-spring", 0.9333},
    {"topre-classic", 0.7943},
    {"akko-cs-jelly-black", 0.8710},
    {"akko-clicky-pink", 1.2589},
    {"akko-piano-pro", 1.0593},
    {"akko-v3-pro-cream-yellow", 0.9550},
    {"aflion-carrot", 1.0715},
    {"iqunix-mq80", 1.0965},
    {"keychron-k2-max-brown", 0.9661},
    {"keychron-k2-max-red", 0.9120},
    {"lofree-flow-2-pulse", 0.8913},
    {"lofree-flow-2-surfer", 1.2445},
    {"lofree-flow-2-void", 0.9441},
};

}  // namespace

double builtInPackGain(const QString& id) {
    for (const Gain& entry : kGains) {
        if (id == QLatin1StringView(entry.id.data(), qsizetype(entry.id.size()))) return entry.gain;
    }
    return 1.0;
}

}  // namespace tocko
