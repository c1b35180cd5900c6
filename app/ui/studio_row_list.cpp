#include "app/ui/studio_row_list.h"

#include "app/ui/studio_row.h"
#include "app/ui/theme.h"

#include <QVBoxLayout>

namespace tocko::ui {

StudioRowList::StudioRowList(QWidget* parent) : QScrollArea(parent), column_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(theme::scrollAreaStyleSheet());
    auto* layout = new QVBoxLayout(column_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addStretch(1);
    setWidget(column_);
}

void StudioRowList::setKeys(const QStringList& keys, const std::function<void(StudioRow*)>& made) {
    QStringList current;
    for (const StudioRow* row : rows_) current << row->objectName();
    if (current == keys) return;
    QList<StudioRow*> kept;
    auto* layout = static_cast<QVBoxLayout*>(column_->layout());
    for (StudioRow* row : rows_) {
        layout->removeWidget(row);
        if (keys.contains(row->objectName())) kept << row;
        else row->deleteLater();
    }
    rows_.clear();
    for (const QString& key : keys) {
        StudioRow* row = nullptr;
        for (StudioRow* candidate : kept)
            if (candidate->objectName() == key) row = candidate;
        if (!row) {
            row = new StudioRow(key, true, column_);
            made(row);
        }
        layout->insertWidget(static_cast<int>(rows_.size()), row);
        rows_ << row;
    }
}

StudioRow* StudioRowList::row(const QString& key) const {
    for (StudioRow* row : rows_)
        if (row->objectName() == key) return row;
    return nullptr;
}

}  // namespace tocko::ui
