#pragma once
// The levelling gain of each built-in pack, measured on its recordings as every pack's is (the
// loudness_report tool prints the measurements; a test holds the packs to one loudness).

#include <QString>

namespace tocko {

// 1 for an id that is not built in.
double builtInPackGain(const QString& id);

}  // namespace tocko
