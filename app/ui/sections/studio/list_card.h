#pragma once
// A card of the studio page: the title row, then the body taking the rest of the card's height.

#include "app/ui/widgets/card.h"

namespace tocko::ui {

class CardTitle;

class ListCard : public Card {
    Q_OBJECT
public:
    explicit ListCard(QWidget* parent = nullptr);

protected:
    void setParts(CardTitle* title, QWidget* body);
};

}  // namespace tocko::ui
