#pragma once
// One row of a studio card (a custom pack, a profile tile): the pack badge, the name above a grey
// line, and the row action mark at the right. The selected row has the tonal ground. A click on the
// row outside the mark asks to select it (`activated`); the mark asks for the row's menu.

#include "app/catalog/sound_pack.h"
#include "app/ui/widgets/selectable_row.h"

#include <cstdint>
#include <optional>

namespace tocko::ui {

class PackBadge;
class RowAction;

struct ListRowContent {
    SoundPackPtr pack;                   // the badge's pack
    std::optional<std::uint32_t> color;  // the badge's fill instead of the pack's colour
    QString name;
    QString line;
    bool selected = false;
};

class ListRow : public SelectableRow {
    Q_OBJECT
public:
    // A placeholder row shows the same but has no mark and does not react.
    ListRow(const QString& key, bool interactive = true, QWidget* parent = nullptr);

    void setContent(const ListRowContent& content);
    const ListRowContent& content() const { return content_; }
    PackBadge* badge() const { return badge_; }
    RowAction* action() const { return action_; }
    // "<name>, <line>": what a screen reader hears.
    QString accessibleText() const override { return content_.name + QStringLiteral(", ") + content_.line; }

signals:
    void menuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ListRowContent content_;
    PackBadge* badge_;
    RowAction* action_ = nullptr;
};

}  // namespace tocko::ui
