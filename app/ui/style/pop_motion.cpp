#include "app/ui/style/pop_motion.h"

#include "app/ui/style/animation.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace tocko::ui {
namespace {

double scaleAt(double progress) {
    return PopMotion::kSmallest + (1.0 - PopMotion::kSmallest) * progress;
}

void scaleAround(QPainter& painter, const QPointF& centre, double scale) {
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
}

// Draws its widget, children included, faded and scaled around the widget's centre.
class PopEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;
    void setProgress(double progress) {
        progress_ = progress;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        if (progress_ <= 0.0) return;
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setOpacity(painter->opacity() * progress_);
        scaleAround(*painter, sourceBoundingRect(Qt::LogicalCoordinates).center(), scaleAt(progress_));
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    double progress_ = 1.0;
};

}  // namespace

PopMotion::PopMotion(QWidget* content, std::chrono::milliseconds duration, std::function<void()> repaint)
    : QObject(content), content_(content), repaint_(std::move(repaint)), effect_(new PopEffect(content)),
      animation_(new Animation(this, duration, [this](double progress) { moved(progress); })) {
    effect_->setEnabled(false);
    content->setGraphicsEffect(effect_);
    animation_->jumpTo(0.0);
    connect(animation_, &Animation::finished, this, [this] {
        if (opening_) {
            // At rest the content draws itself: no pixmap a frame while the dialog is open.
            effect_->setEnabled(false);
            emit opened();
        } else {
            emit closed();
        }
    });
}

void PopMotion::open() {
    opening_ = true;
    effect_->setEnabled(true);
    animation_->jumpTo(0.0);
    animation_->start(1.0);
}

void PopMotion::close() {
    opening_ = false;
    effect_->setEnabled(true);
    animation_->start(0.0);
}

double PopMotion::progress() const { return animation_->value(); }

bool PopMotion::moving() const { return animation_->running(); }

void PopMotion::apply(QPainter& painter, const QRectF& box) const {
    const double progress = animation_->value();
    // The ground turns solid in the first half, so the page does not show through the content.
    painter.setOpacity(painter.opacity() * std::min(1.0, 2.0 * progress));
    scaleAround(painter, box.center(), scaleAt(progress));
}

void PopMotion::moved(double progress) {
    static_cast<PopEffect*>(effect_)->setProgress(progress);
    if (repaint_) repaint_();
}

}  // namespace tocko::ui
