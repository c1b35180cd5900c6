#pragma once
// The scrolling column of a studio card's rows. Rows are made when the set of keys changes (an
// import, a deletion, a new profile) and otherwise updated in place.

#include <QScrollArea>

#include <functional>

namespace tocko::ui {

class ListRow;

class RowList : public QScrollArea {
    Q_OBJECT
public:
    explicit RowList(QWidget* parent = nullptr);

    // Makes sure there is one row per key, in this order; `made` is called for every new row.
    void setKeys(const QStringList& keys, const std::function<void(ListRow*)>& made);
    const QList<ListRow*>& rows() const { return rows_; }
    ListRow* row(const QString& key) const;

private:
    QWidget* column_;
    QList<ListRow*> rows_;
};

}  // namespace tocko::ui
