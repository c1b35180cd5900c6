#pragma once
// One row of the Sounds section's pack list: the key badge, the pack's name above its kind, and at
// the right a spinner while the pack loads or a check when it is the selected one. Selecting,
// hover, focus and what a screen reader hears come from SelectableRow.

#include "app/catalog/sound_pack.h"
#include "app/ui/widgets/selectable_row.h"

namespace tocko::ui {

class Spinner;

class PackRow : public SelectableRow {
    Q_OBJECT
public:
    // `position`: the pack's place in the home state's pack list; the row's element key is
    // "sound-pack-" + position.
    PackRow(int position, QWidget* parent = nullptr);

    void setPack(const SoundPackPtr& pack, bool selected, bool loading);
    int position() const { return position_; }
    const SoundPackPtr& pack() const { return pack_; }
    bool loading() const { return loading_; }
    QString accessibleText() const override;
    bool busy() const override { return loading_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int position_;
    SoundPackPtr pack_;
    bool loading_ = false;
    Spinner* spinner_;
};

}  // namespace tocko::ui
