#pragma once
// The Sounds section's pack list: one PackRow a pack, built-in packs first in their fixed order,
// then the custom packs, in a quietly scrolling column. Rows are made once and updated in place;
// only an imported or deleted pack adds or removes one.
//
// The list is one Tab stop: Tab reaches one row (the selected one, until the keyboard moves on),
// Up, Down, Home and End move the focus among the rows, Space or Return chooses the focused row,
// and the focused row is always scrolled into view.

#include <QScrollArea>
#include <QVector>

#include <optional>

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

    // The row that Tab reaches.
    int tabStop() const { return tabStop_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void holdTabStop(int row);
    // The row an arrow, Home or End leads to from `from`; none for other keys.
    std::optional<int> rowForKey(int key, int from) const;

    TockoHomeState& home_;
    int shownSelection_ = -1;
    int tabStop_ = -1;
    QWidget* column_;
    QVector<PackRow*> rows_;
};

}  // namespace tocko::ui
