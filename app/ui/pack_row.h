#pragma once
// One row of the Sounds section's pack list: the key badge, the pack's name above its kind, and at
// the right a spinner while the pack loads or a check when it is the selected one. The selected
// row has a tonal ground. A click asks to select the row's pack (`activated`).

#include "app/catalog/sound_pack.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace tocko::ui {

class Spinner;

class PackRow : public QWidget {
    Q_OBJECT
public:
    // `position`: the pack's place in the home state's pack list; the row's element key is
    // "sound-pack-" + position.
    PackRow(int position, QWidget* parent = nullptr);

    void setPack(const SoundPackPtr& pack, bool selected, bool loading);
    int position() const { return position_; }
    const SoundPackPtr& pack() const { return pack_; }
    bool selected() const { return selected_; }
    bool loading() const { return loading_; }

    QSize sizeHint() const override { return {320, 60}; }

signals:
    void activated(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int position_;
    SoundPackPtr pack_;
    bool selected_ = false;
    bool loading_ = false;
    bool hovered_ = false;
    Spinner* spinner_;
};

// A selectable list item named after its pack: "<name>, <kind>".
class PackRowAccessible : public QAccessibleWidget {
public:
    explicit PackRowAccessible(PackRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

private:
    PackRow* row() const { return static_cast<PackRow*>(widget()); }
};

// The key badge: a rounded square in the pack's colour (or the accent when selected) with the key
// label in near-black or white by the fill's luminance.
void paintPackBadge(QPainter& painter, const QRectF& box, const QString& key, QRgb fill);

}  // namespace tocko::ui
