#include "app/ui/frame/pager.h"

#include "app/home/page_controller.h"
#include "app/ui/frame/stage.h"
#include "app/ui/style/animation.h"
#include "app/ui/style/theme.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace tocko::ui {
namespace {
// A drag of a fifth of the viewport is enough to turn the page.
constexpr double kDragTurn = 0.2;
}  // namespace

Pager::Pager(PageController& controller, const QVector<Stage*>& stages, QWidget* parent)
    : QWidget(parent), controller_(controller), stages_(stages),
      glide_(new Animation(this, theme::kPageTurn, [this](double offset) { place(offset); })) {
    setObjectName(QStringLiteral("pager"));
    for (Stage* stage : stages_) {
        stage->setParent(this);
        stage->viewport()->installEventFilter(this);
    }
    target_ = controller_.page();
    glide_->jumpTo(target_);
    connect(glide_, &Animation::finished, this, &Pager::arrive);
    connect(&controller_, &PageController::pageRequested, this, &Pager::goToPage);
}

double Pager::offset() const { return glide_->value(); }
bool Pager::moving() const { return glide_->running(); }

void Pager::goToPage(int page) {
    target_ = std::clamp(page, 0, static_cast<int>(stages_.size()) - 1);
    glide_->start(target_);
    emit heading(target_);
}

void Pager::arrive() { controller_.arrived(target_); }

void Pager::place(double offset) {
    const int h = height();
    for (int i = 0; i < stages_.size(); ++i) {
        const double top = (i - offset) * h;
        Stage* stage = stages_[i];
        stage->setGeometry(0, static_cast<int>(std::lround(top)), width(), h);
        // Pages wholly out of view are hidden, so they neither paint nor take focus.
        stage->setVisible(top > -h && top < h);
    }
}

void Pager::resizeEvent(QResizeEvent*) { place(glide_->value()); }

bool Pager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    for (const Stage* stage : stages_) {
        if (stage->viewport() == watched) return turnByWheel(*static_cast<QWheelEvent*>(event), *stage);
    }
    return false;
}

bool Pager::turnByWheel(const QWheelEvent& event, const Stage& stage) {
    const int delta = event.angleDelta().y();
    const QScrollBar* bar = stage.verticalScrollBar();
    const bool canScroll = delta < 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum();
    if (delta == 0 || canScroll) {
        wheelDelta_ = 0;
        return false;
    }
    // Notches add up (a touchpad sends small steps); one whole notch turns one page, and a page
    // on its way is not turned again.
    wheelDelta_ += delta;
    if (glide_->running() || std::abs(wheelDelta_) < 120) return true;
    const int direction = wheelDelta_ < 0 ? 1 : -1;
    wheelDelta_ = 0;
    const int next = std::clamp(target_ + direction, 0, static_cast<int>(stages_.size()) - 1);
    if (next != target_) goToPage(next);
    return true;
}

void Pager::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || height() == 0) return;
    dragStartY_ = event->position().y();
    dragStartOffset_ = glide_->value();
}

void Pager::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStartY_) return;
    const double moved = (*dragStartY_ - event->position().y()) / height();
    glide_->jumpTo(std::clamp(dragStartOffset_ + moved, 0.0, static_cast<double>(stages_.size() - 1)));
}

void Pager::mouseReleaseEvent(QMouseEvent*) {
    if (!dragStartY_) return;
    dragStartY_.reset();
    const double moved = glide_->value() - dragStartOffset_;
    const int from = static_cast<int>(std::lround(dragStartOffset_));
    int page = from;
    if (moved > kDragTurn) page = from + 1;
    if (moved < -kDragTurn) page = from - 1;
    goToPage(page);
}

}  // namespace tocko::ui
