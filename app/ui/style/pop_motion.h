#pragma once
// How a dialog or a menu comes and goes: it fades in while growing from 96 % to its size, and fades
// out while shrinking back, around its centre, with the design's easing. The owner paints its own
// ground (scrim, card) through apply(); the content widget with its controls is drawn through a
// graphics effect while it moves, and directly once it rests open. The controls work throughout:
// the keyboard focus can go to them as soon as the opening starts.

#include <QGraphicsEffect>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QPainter;
class QWidget;

namespace tocko::ui {

class Animation;

class PopMotion : public QObject {
    Q_OBJECT
public:
    static constexpr double kSmallest = 0.96;

    // content: drawn faded and scaled while moving; repaint: the owner's update of its ground.
    PopMotion(QWidget* content, std::chrono::milliseconds duration, std::function<void()> repaint);

    // From nothing to fully there; `opened` when it has arrived.
    void open();
    // From where it is to nothing; `closed` when it has gone. The owner hides itself then.
    void close();
    // 0 gone, 1 fully there.
    double progress() const;
    bool moving() const;
    // Sets the painter's opacity and scale for the owner's ground (a card) around `box`'s centre.
    void apply(QPainter& painter, const QRectF& box) const;

signals:
    void opened();
    void closed();

private:
    void moved(double progress);

    QPointer<QWidget> content_;
    std::function<void()> repaint_;
    QGraphicsEffect* effect_;
    Animation* animation_;
    bool opening_ = false;
};

}  // namespace tocko::ui
