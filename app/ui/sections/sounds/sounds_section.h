#pragma once
// The Sounds section: the heading, and one card holding the pack list and the preview, side by
// side (list 9 parts, preview 11) from an inner width of 570, stacked below it (preview on top).

#include "app/home/aspects.h"

#include <QWidget>

namespace tocko {
class TockoHomeState;
}

namespace tocko::ui {

class PackList;
class SoundPreview;

class SoundsSection : public QWidget {
    Q_OBJECT
public:
    explicit SoundsSection(TockoHomeState& home, QWidget* parent = nullptr);

    // What the section shows: the list follows the packs, the preview the volume and the tone.
    static constexpr Aspects kListShows = Aspect::Pack;
    static constexpr Aspects kPreviewShows = Aspect::Volume | Aspect::Tone;
    static constexpr Aspects kShows = kListShows | kPreviewShows;

    void refresh(Aspects changed = kAllAspects);
    PackList* packList() const { return list_; }
    SoundPreview* preview() const { return preview_; }
    // Whether the list and the preview stand side by side at this card inner width.
    static bool sideBySide(int innerWidth) { return innerWidth >= 570; }

private:
    PackList* list_;
    SoundPreview* preview_;
};

}  // namespace tocko::ui
