#pragma once
// A card of the studio page: the title row, then the body taking the rest of the card's height,
// either what the card shows while it has nothing (at the top) or its list of rows.

#include "app/ui/widgets/card.h"

class QStackedWidget;

namespace tocko::ui {

class CardTitle;
class RowList;

class ListCard : public Card {
    Q_OBJECT
public:
    // `keyPrefix`: the start of each row's element key, before the row's id.
    explicit ListCard(const QString& keyPrefix, QWidget* parent = nullptr);

    RowList* list() const { return list_; }

protected:
    void setParts(CardTitle* title, QWidget* emptyContent);
    // The list, or the empty content when there is nothing to list.
    void showList(bool show);

private:
    RowList* list_;
    QStackedWidget* body_;
};

}  // namespace tocko::ui
