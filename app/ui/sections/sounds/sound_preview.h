#pragma once
// The preview area of the Sounds section: the volume rail at full height and, to its right, the
// tone pad filling the rest. Moving either changes the home state at once; letting go plays one
// preview keystroke.

#include <QWidget>

namespace tocko {
class TockoHomeState;
}

namespace tocko::ui {

class TockoRail;
class TonePad;

class SoundPreview : public QWidget {
    Q_OBJECT
public:
    explicit SoundPreview(TockoHomeState& home, QWidget* parent = nullptr);

    void refresh();
    TockoRail* volumeRail() const { return rail_; }
    TonePad* tonePad() const { return pad_; }

private:
    TockoHomeState& home_;
    TockoRail* rail_;
    TonePad* pad_;
};

}  // namespace tocko::ui
