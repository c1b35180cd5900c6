#include "app/ui/sections/studio/row_list.h"

#include "app/ui/sections/studio/list_row.h"
#include "app/ui/widgets/row_action.h"
#include "app/ui/style/theme.h"

#include <QVBoxLayout>

namespace tocko::ui {

RowList::RowList(const QString& keyPrefix, QWidget* parent)
    : QScrollArea(parent), keyPrefix_(keyPrefix), column_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its rows are the Tab stops; the area itself would be one more, with nothing to show for it.
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(theme::scrollAreaStyleSheet());
    auto* layout = new QVBoxLayout(column_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addStretch(1);
    setWidget(column_);
}

void RowList::setIds(const QStringList& ids, const std::function<void(ListRow*, const QString& id)>& made) {
    QStringList keys;
    for (const QString& id : ids) keys << keyPrefix_ + id;
    QStringList current;
    for (const ListRow* row : rows_) current << row->objectName();
    if (current == keys) return;
    QList<ListRow*> kept;
    auto* layout = static_cast<QVBoxLayout*>(column_->layout());
    for (ListRow* row : rows_) {
        layout->removeWidget(row);
        if (keys.contains(row->objectName())) kept << row;
        else row->deleteLater();
    }
    rows_.clear();
    for (const QString& id : ids) {
        const QString key = keyPrefix_ + id;
        ListRow* row = nullptr;
        for (ListRow* candidate : kept)
            if (candidate->objectName() == key) row = candidate;
        if (!row) {
            row = new ListRow(key, true, column_);
            made(row, id);
        }
        layout->insertWidget(static_cast<int>(rows_.size()), row);
        rows_ << row;
    }
    // A row made later joins the end of the window's Tab order: put each one, with its mark, where
    // the list is read, so Tab goes from the card's title buttons through the rows to the next card.
    // Qt orders only after a widget that takes the focus: start from the stop before the list.
    QWidget* previous = previousInFocusChain();
    while (previous != this && previous->focusPolicy() == Qt::NoFocus) previous = previous->previousInFocusChain();
    if (previous == this) return;
    for (ListRow* row : rows_) {
        QWidget::setTabOrder(previous, row);
        previous = row;
        if (row->action()) {
            QWidget::setTabOrder(row, row->action());
            previous = row->action();
        }
    }
}

ListRow* RowList::row(const QString& key) const {
    for (ListRow* row : rows_)
        if (row->objectName() == key) return row;
    return nullptr;
}

}  // namespace tocko::ui
