#pragma once
// The profiles card: the title row with the new-profile button, then one tile per profile in list
// order (or the placeholder tile while there are none). A tap activates the profile; its mark opens
// "Rename", "Change color", "Duplicate" and "Delete".

#include "app/ui/studio_card.h"

#include <QCoroTask>

class QStackedWidget;

namespace tocko {
class ProfileActions;
class TockoHomeState;
}  // namespace tocko

namespace tocko::ui {

class StudioIconButton;
class StudioRow;
class StudioRowList;

class StudioProfilesCard : public StudioCard {
    Q_OBJECT
public:
    StudioProfilesCard(TockoHomeState& home, ProfileActions& actions, QWidget* parent = nullptr);

    void refresh();
    StudioIconButton* createButton() const { return create_; }
    StudioRowList* list() const { return list_; }
    StudioRow* placeholder() const { return placeholder_; }

private:
    QCoro::Task<> openTileMenu(QString profileId);

    TockoHomeState& home_;
    ProfileActions& actions_;
    StudioIconButton* create_;
    StudioRowList* list_;
    StudioRow* placeholder_;
    QStackedWidget* body_;
};

}  // namespace tocko::ui
