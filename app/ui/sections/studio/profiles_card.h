#pragma once
// The profiles card: the title row with the new-profile button, then one tile per profile in list
// order (or the placeholder tile while there are none). A tap activates the profile; its mark opens
// "Rename", "Change color", "Duplicate" and "Delete".

#include "app/ui/sections/studio/list_card.h"

#include <QCoroTask>

namespace tocko {
class ProfileActions;
class TockoHomeState;
}  // namespace tocko

namespace tocko::ui {

class IconButton;
class ListRow;

class ProfilesCard : public ListCard {
    Q_OBJECT
public:
    ProfilesCard(TockoHomeState& home, ProfileActions& actions, QWidget* parent = nullptr);

    void refresh();
    IconButton* createButton() const { return create_; }
    ListRow* placeholder() const { return placeholder_; }

private:
    QCoro::Task<> openTileMenu(QString profileId);

    TockoHomeState& home_;
    ProfileActions& actions_;
    IconButton* create_;
    ListRow* placeholder_;
};

}  // namespace tocko::ui
