#include "app/ui/style/animation.h"

#include <QApplication>

namespace tocko::ui {

bool motionReduced() {
    const QByteArray asked = qgetenv("TOCKO_REDUCE_MOTION");
    if (!asked.isEmpty() && asked != "0") return true;
#ifdef Q_OS_WIN
    return !QApplication::isEffectEnabled(Qt::UI_General);
#else
    return false;
#endif
}

Animation::Animation(QObject* parent, std::chrono::milliseconds duration, Update update, QEasingCurve curve)
    : QObject(parent), update_(std::move(update)) {
    animation_.setDuration(static_cast<int>(duration.count()));
    animation_.setEasingCurve(curve);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        value_ = value.toDouble();
        update_(value_);
    });
    connect(&animation_, &QVariantAnimation::finished, this, &Animation::finished);
}

void Animation::start(double to) {
    animation_.stop();
    if (value_ == to || motionReduced()) {
        value_ = to;
        update_(value_);
        emit finished();
        return;
    }
    animation_.setStartValue(value_);
    animation_.setEndValue(to);
    animation_.start();
}

void Animation::jumpTo(double to) {
    animation_.stop();
    value_ = to;
    update_(value_);
}

}  // namespace tocko::ui
