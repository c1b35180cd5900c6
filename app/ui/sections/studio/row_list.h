#pragma once
// The scrolling column of a studio card's rows, one per id (a pack's, a profile's); a row's element
// key is the list's prefix and the id. Rows are made when the set of ids changes (an import, a
// deletion, a new profile) and otherwise updated in place.

#include <QScrollArea>

#include <functional>

namespace tocko::ui {

class ListRow;

class RowList : public QScrollArea {
    Q_OBJECT
public:
    explicit RowList(const QString& keyPrefix, QWidget* parent = nullptr);

    // Makes sure there is one row per id, in this order; `made` is called for every new row.
    void setIds(const QStringList& ids, const std::function<void(ListRow*, const QString& id)>& made);
    const QList<ListRow*>& rows() const { return rows_; }
    ListRow* row(const QString& key) const;
    ListRow* rowOf(const QString& id) const { return row(keyPrefix_ + id); }

private:
    QString keyPrefix_;
    QWidget* column_;
    QList<ListRow*> rows_;
};

}  // namespace tocko::ui
