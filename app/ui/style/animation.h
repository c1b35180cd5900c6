#pragma once
// The one animation helper of the screens: a value moving from one number to another over a
// duration with an easing curve, reported to a callback on every frame. The times come from the
// controls' style structs. When the user asks for less motion every move is a jump.

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

#include <chrono>
#include <functional>

namespace tocko::ui {

// The user asked for less motion: TOCKO_REDUCE_MOTION=1 in the environment, or on Windows the
// system's switch for interface effects, the one such setting Qt passes on.
bool motionReduced();

class Animation : public QObject {
    Q_OBJECT
public:
    using Update = std::function<void(double)>;

    Animation(QObject* parent, std::chrono::milliseconds duration, Update update,
              QEasingCurve curve = QEasingCurve::OutCubic);

    // Moves from the current value to `to`; a running move is taken over from where it is. With
    // motion reduced the value jumps there and `finished` comes at once.
    void start(double to);
    // Puts the value at `to` at once (first layout, or a value that must not glide).
    void jumpTo(double to);
    double value() const { return value_; }
    bool running() const { return animation_.state() == QAbstractAnimation::Running; }

signals:
    void finished();

private:
    QVariantAnimation animation_;
    Update update_;
    double value_ = 0;
};

}  // namespace tocko::ui
