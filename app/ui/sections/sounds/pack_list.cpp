#include "app/ui/sections/sounds/pack_list.h"

#include "app/home/tocko_home_state.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/pack_row.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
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
        row->installEventFilter(this);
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
    // A new selection (a profile, a restore, an import) is brought into view, and Tab leads to it
    // unless the keyboard is working in the list.
    const bool focusInList = column_->isAncestorOf(QApplication::focusWidget());
    if (selected != shownSelection_ && selected >= 0 && selected < rows_.size()) {
        shownSelection_ = selected;
        ensureWidgetVisible(rows_[selected], 0, theme::kSpace6);
        if (!focusInList) tabStop_ = selected;
    }
    // New rows come in as Tab stops of their own; a deleted one may have held it.
    holdTabStop(tabStop_ >= 0 && tabStop_ < rows_.size() ? tabStop_ : std::max(selected, 0));
}

void PackList::holdTabStop(int row) {
    tabStop_ = rows_.isEmpty() ? -1 : std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
    // The other rows still take a click; only Tab passes them by.
    for (int i = 0; i < rows_.size(); ++i) rows_[i]->setFocusPolicy(i == tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
}

std::optional<int> PackList::rowForKey(int key, int from) const {
    const int last = static_cast<int>(rows_.size()) - 1;
    switch (key) {
    case Qt::Key_Up: return std::max(0, from - 1);
    case Qt::Key_Down: return std::min(last, from + 1);
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return last;
    default: return std::nullopt;
    }
}

bool PackList::eventFilter(QObject* watched, QEvent* event) {
    auto* row = qobject_cast<PackRow*>(watched);
    if (!row) return QScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        holdTabStop(row->position());
        ensureWidgetVisible(row, 0, theme::kSpace6);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        if (const std::optional<int> target = rowForKey(key->key(), row->position())) {
            // Also at either end: the area must not scroll the focused row away.
            if (*target != row->position()) rows_[*target]->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void PackList::showEvent(QShowEvent*) {
    if (shownSelection_ >= 0 && shownSelection_ < rows_.size()) ensureWidgetVisible(rows_[shownSelection_], 0, theme::kSpace6);
}

}  // namespace tocko::ui
