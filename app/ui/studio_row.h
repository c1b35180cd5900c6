#pragma once
// One row of a studio card (a custom pack, a profile tile): the pack badge, the name above a grey
// line, and the row action mark at the right. The selected row has the tonal ground. A click on the
// row outside the mark asks to select it (`activated`); the mark asks for the row's menu.

#include "app/catalog/sound_pack.h"
#include "app/ui/selectable_row.h"

#include <cstdint>
#include <optional>

namespace tocko::ui {

class StudioPackBadge;
class StudioRowAction;

struct StudioRowContent {
    SoundPackPtr pack;                   // the badge's pack
    std::optional<std::uint32_t> color;  // the badge's fill instead of the pack's colour
    QString name;
    QString line;
    bool selected = false;
};

class StudioRow : public SelectableRow {
    Q_OBJECT
public:
    // A placeholder row shows the same but has no mark and does not react.
    StudioRow(const QString& key, bool interactive = true, QWidget* parent = nullptr);

    void setContent(const StudioRowContent& content);
    const StudioRowContent& content() const { return content_; }
    StudioPackBadge* badge() const { return badge_; }
    StudioRowAction* action() const { return action_; }
    // "<name>, <line>": what a screen reader hears.
    QString accessibleText() const override { return content_.name + QStringLiteral(", ") + content_.line; }

signals:
    void menuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    StudioRowContent content_;
    StudioPackBadge* badge_;
    StudioRowAction* action_ = nullptr;
};

}  // namespace tocko::ui
