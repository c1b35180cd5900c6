#pragma once
// The row menu of the studio: a small white popup under the row's mark, one entry a line with its
// icon and label (both in destructive red for a destructive entry). Choosing an entry yields its
// value; Escape or a click elsewhere yields nothing. Up and Down move between the entries, Space or
// Return chooses one; when the menu closes the focus goes back to the control that opened it. It
// fades and grows in and, after a choice or Escape, fades and shrinks out (150 ms) before the
// choice is given; a click elsewhere closes it at once, as the system does for every popup.

#include "app/ui/widgets/control_state.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace tocko::ui {

class PopMotion;

struct RowMenuEntry {
    QString value;
    QString label;
    QString icon;
    bool destructive = false;
};

class RowMenuItem : public ControlButton {
    Q_OBJECT
public:
    RowMenuItem(const RowMenuEntry& entry, QWidget* parent = nullptr);
    const RowMenuEntry& entry() const { return entry_; }
    QSize sizeHint() const override { return {180, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RowMenuEntry entry_;
};

class RowMenu : public QWidget {
    Q_OBJECT
public:
    RowMenu(const QList<RowMenuEntry>& entries, QWidget* parent = nullptr);

    // Opens the menu just below `anchor`, its right edge on the anchor's, and waits for the choice.
    static QCoro::Task<std::optional<QString>> choose(QWidget* anchor, QList<RowMenuEntry> entries);
    QList<RowMenuItem*> items() const;
    const PopMotion& motion() const { return *motion_; }

signals:
    // The chosen value, or empty when the menu closed without a choice; once it has gone.
    void finished(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void finish(const QString& value);
    void gone();

    QWidget* entries_;
    PopMotion* motion_;
    QString value_;
    bool finished_ = false;
};

}  // namespace tocko::ui
