#pragma once
// The custom pack flows of the studio: import, edit details, delete, and the documentation link.
// Each asks through StudioDialogs, runs the repository's disk work on a worker thread so the window
// never waits for it, and changes the pack list through the home state. A refusal of the pack is
// shown unchanged for 4 s; other failures are not shown.

#include "app/catalog/sound_pack.h"

#include <QCoroTask>
#include <QThreadPool>
#include <QUrl>

namespace tocko {
class TockoHomeState;
}

namespace tocko::ui {

class StudioDialogs;

class PackActions {
public:
    PackActions(TockoHomeState& home, StudioDialogs& dialogs);

    // Asks for packs (.tocko files, or Mechvibes packs to convert), installs them one after the
    // other, appends each and selects the last one installed (its preview plays). One notice
    // names what became of each.
    QCoro::Task<> importPack();
    // Records the user's keyboard into a pack (no key sounds play meanwhile), installs it, keeps
    // the raw recording beside it when asked, appends and selects it.
    QCoro::Task<> recordKeyboard();
    // Asks for new details, rewrites the manifest and puts the re-read pack in place.
    QCoro::Task<> editCustomPack(SoundPackPtr pack);
    // Asks, removes the pack's folder and the pack; the selection keeps its pack or falls back to
    // the default pack, whose sounds are loaded before the settings are written.
    QCoro::Task<> deleteCustomPack(SoundPackPtr pack);
    void openDocumentation();
    static QUrl documentationUrl();

private:
    TockoHomeState& home_;
    StudioDialogs& dialogs_;
    // The disk work runs here, not in Qt's global pool: the raster painter splits its large fills
    // over that pool and waits for them, so a 20 MB install there held up every repaint.
    QThreadPool workers_;
};

}  // namespace tocko::ui
