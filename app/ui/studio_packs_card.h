#pragma once
// The custom packs card: the title row with the documentation and import buttons, then either the
// "No custom packs installed" box or one row per custom pack in pack-list order. A tap on a row
// selects its pack; its mark opens "Edit details" and "Delete".

#include "app/ui/studio_card.h"

#include <QCoroTask>

class QStackedWidget;

namespace tocko {
class TockoHomeState;
}

namespace tocko::ui {

class PackActions;
class StudioIconButton;
class StudioRowList;

class StudioPacksCard : public StudioCard {
    Q_OBJECT
public:
    StudioPacksCard(TockoHomeState& home, PackActions& actions, QWidget* parent = nullptr);

    void refresh();
    StudioIconButton* importButton() const { return import_; }
    StudioIconButton* docsButton() const { return docs_; }
    StudioRowList* list() const { return list_; }
    QWidget* emptyBox() const { return empty_; }

private:
    QCoro::Task<> openRowMenu(QString packId);

    TockoHomeState& home_;
    PackActions& actions_;
    StudioIconButton* docs_;
    StudioIconButton* import_;
    StudioRowList* list_;
    QWidget* empty_;
    QStackedWidget* body_;
};

}  // namespace tocko::ui
