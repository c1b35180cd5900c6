#pragma once
// The custom packs card: the title row with the documentation and import buttons, then either the
// "No custom packs installed" box or one row per custom pack in pack-list order. A tap on a row
// selects its pack; its mark opens "Edit details" and "Delete".

#include "app/ui/sections/studio/list_card.h"

#include <QCoroTask>

namespace tocko {
class TockoHomeState;
}

namespace tocko::ui {

class PackActions;
class IconButton;
class TextButton;

class PacksCard : public ListCard {
    Q_OBJECT
public:
    PacksCard(TockoHomeState& home, PackActions& actions, QWidget* parent = nullptr);

    void refresh();
    IconButton* importButton() const { return import_; }
    TextButton* recordButton() const { return record_; }
    IconButton* docsButton() const { return docs_; }
    QWidget* emptyBox() const { return empty_; }

private:
    QCoro::Task<> openRowMenu(QString packId);

    TockoHomeState& home_;
    PackActions& actions_;
    IconButton* docs_;
    IconButton* import_;
    TextButton* record_;
    QWidget* empty_;
};

}  // namespace tocko::ui
