#pragma once
// A card of the studio page: the title row, then the body taking the rest of the card's height.

#include "app/ui/card.h"

namespace tocko::ui {

class StudioTitle;

class StudioCard : public Card {
    Q_OBJECT
public:
    explicit StudioCard(QWidget* parent = nullptr);

protected:
    void setParts(StudioTitle* title, QWidget* body);
};

}  // namespace tocko::ui
