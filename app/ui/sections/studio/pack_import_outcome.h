#pragma once
// What one import of one or several packs tells the user: one notice that names each pack's
// outcome, so one bad pack never hides the others.

#include "app/catalog/sound_pack.h"

#include <QList>
#include <QString>

#include <optional>

namespace tocko::ui {

struct PackImportOutcome {
    QString source;   // the chosen path
    SoundPackPtr pack;  // the installed pack, or null when it was refused or failed
    QString message;  // the refusal, or what the user should know about the installed pack
};

// None when a single pack installed with nothing to say. A single refusal is shown unchanged; a
// failure with no sentence of its own (a full disk) says that the pack could not be installed.
std::optional<QString> importNotice(const QList<PackImportOutcome>& outcomes);

}  // namespace tocko::ui
