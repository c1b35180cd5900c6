#include "app/ui/sections/sounds/pack_list.h"

#include "app/home/tocko_home_state.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/pack_row.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace tocko::ui {

PackList::PackList(TockoHomeState& home, QWidget* parent) : QScrollArea(parent), home_(home), column_(new QWidget) {
    setObjectName(QStringLiteral("sound-pack-list"));
    setFrameShape(QFrame::NoFrame);
    // The rows take the focus (and the area scrolls to them); the area itself is no Tab stop.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(theme::scrollAreaStyleSheet());
    column_->setObjectName(QStringLiteral("sound-pack-column"));
    auto* layout = new QVBoxLayout(column_);
    layout->setContentsMargins(0, 0, theme::kSpace2, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    setWidget(column_);
    refresh();
}

void PackList::refresh() {
    const QList<SoundPackPtr>& packs = home_.packs();
    auto* layout = static_cast<QVBoxLayout*>(column_->layout());
    while (rows_.size() > packs.size()) delete rows_.takeLast();
    while (rows_.size() < packs.size()) {
        auto* row = new PackRow(static_cast<int>(rows_.size()), column_);
        // The selection runs on by itself; it reports its own failure as a notice.
        connect(row, &PackRow::activated, this, [this, row] { home_.selectSoundPack(row->position()); });
        layout->insertWidget(static_cast<int>(rows_.size()), row);
        rows_.push_back(row);
    }
    const int selected = home_.selectedIndex();
    const std::optional<int> loading = home_.loadingPackIndex();
    // The row just chosen shows as chosen while its sounds load; it becomes the selection once they
    // have, and the mark goes back if they cannot.
    const int marked = loading.value_or(selected);
    for (int i = 0; i < rows_.size(); ++i) rows_[i]->setPack(packs[i], i == marked, loading == i);
    // A new selection (a profile, a restore, an import) is brought into view.
    if (selected != shownSelection_ && selected >= 0 && selected < rows_.size()) {
        shownSelection_ = selected;
        ensureWidgetVisible(rows_[selected], 0, theme::kSpace6);
    }
}

void PackList::showEvent(QShowEvent*) {
    if (shownSelection_ >= 0 && shownSelection_ < rows_.size()) ensureWidgetVisible(rows_[shownSelection_], 0, theme::kSpace6);
}

}  // namespace tocko::ui
