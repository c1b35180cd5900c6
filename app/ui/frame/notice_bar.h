#pragma once
// The notice bar: one sentence on an ink ground at the bottom of the window, centred, at most 560
// wide. A plain notice stays 4 s; one with an action stays until its action is pressed or the user
// dismisses it. A newer notice replaces the one shown. Screen readers hear it as an alert.

#include "app/services/notice.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace tocko::ui {

class NoticeBar : public QWidget {
    Q_OBJECT
public:
    explicit NoticeBar(QWidget* parent = nullptr);

    void showNotice(const Notice& notice);
    void dismiss();
    QString text() const;
    bool shown() const { return isVisible(); }
    // How long the notice shown stays; none while it waits for its action or its dismissal.
    std::optional<std::chrono::milliseconds> lifetime() const { return lifetime_; }
    // Places the bar at the bottom centre of its parent.
    void reposition();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    QPushButton* action_;
    QPushButton* close_;
    std::optional<NoticeAction> pending_;
    std::optional<std::chrono::milliseconds> lifetime_;
    QTimer timer_;
};

}  // namespace tocko::ui
