#pragma once
// One row of a studio card (a custom pack, a profile tile): the pack badge, the name above a grey
// line, and the row action mark at the right. The selected row has the tonal ground. A click on the
// row outside the mark asks to select it (`activated`); the mark asks for the row's menu.

#include "app/catalog/sound_pack.h"

#include <QAccessibleWidget>
#include <QWidget>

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

class StudioRow : public QWidget {
    Q_OBJECT
public:
    // A placeholder row shows the same but has no mark and does not react.
    StudioRow(const QString& key, bool interactive = true, QWidget* parent = nullptr);

    void setContent(const StudioRowContent& content);
    const StudioRowContent& content() const { return content_; }
    bool interactive() const { return action_ != nullptr; }
    StudioPackBadge* badge() const { return badge_; }
    StudioRowAction* action() const { return action_; }
    // "<name>, <line>": what a screen reader hears.
    QString accessibleText() const { return content_.name + QStringLiteral(", ") + content_.line; }

    QSize sizeHint() const override { return {320, 60}; }

signals:
    void activated();
    void menuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    StudioRowContent content_;
    StudioPackBadge* badge_;
    StudioRowAction* action_ = nullptr;
    bool hovered_ = false;
};

// A selectable list item named "<name>, <line>".
class StudioRowAccessible : public QAccessibleWidget {
public:
    explicit StudioRowAccessible(StudioRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

private:
    StudioRow* row() const { return static_cast<StudioRow*>(widget()); }
};

}  // namespace tocko::ui
