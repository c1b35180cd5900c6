#pragma once
// The Sounds section's pack list: one PackRow a pack, built-in packs first in their fixed order,
// then the custom packs, in a quietly scrolling column. Rows are made once and updated in place;
// only an imported or deleted pack adds or removes one.

#include <QScrollArea>
#include <QVector>

namespace tocko {
class TockoHomeState;
}

namespace tocko::ui {

class PackRow;

class PackList : public QScrollArea {
    Q_OBJECT
public:
    explicit PackList(TockoHomeState& home, QWidget* parent = nullptr);

    void refresh();
    const QVector<PackRow*>& rows() const { return rows_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TockoHomeState& home_;
    int shownSelection_ = -1;
    QWidget* column_;
    QVector<PackRow*> rows_;
};

}  // namespace tocko::ui
