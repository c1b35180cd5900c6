#include "app/ui/widgets/input_field.h"

#include "app/ui/style/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace tocko::ui {

InputField::InputField(const QString& key, const QString& label, int maxLength, bool counter, QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)) {
    setCursor(Qt::IBeamCursor);
    edit_->setObjectName(key);
    edit_->setAccessibleName(label);
    edit_->setMaxLength(maxLength);
    edit_->setFrame(false);
    edit_->setFont(theme::fontOf(15, QFont::Medium));
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    edit_->installEventFilter(this);

    auto* caption = new QLabel(label, this);
    caption->setFont(theme::fontOf(12, QFont::Medium));
    QPalette muted = caption->palette();
    muted.setColor(QPalette::WindowText, QColor::fromRgba(theme::kInkMuted));
    caption->setPalette(muted);
    caption->setBuddy(edit_);

    auto* top = new QHBoxLayout;
    top->setSpacing(theme::kSpace2);
    top->addWidget(caption, 1);
    if (counter) {
        counter_ = new QLabel(this);
        counter_->setObjectName(key + QStringLiteral("-counter"));
        counter_->setFont(theme::fontOf(12, QFont::Medium));
        counter_->setPalette(muted);
        top->addWidget(counter_);
        const auto count = [this] { counter_->setText(counterText()); };
        connect(edit_, &QLineEdit::textChanged, this, count);
        count();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(theme::kSpace4, theme::kSpace2 + 2, theme::kSpace4, theme::kSpace2 + 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(edit_);
}

QString InputField::counterText() const {
    return QStringLiteral("%1/%2").arg(edit_->text().size()).arg(edit_->maxLength());
}

void InputField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(edit_->hasFocus() ? QPen(QColor::fromRgba(theme::kAccent), 2) : QPen(Qt::NoPen));
    painter.setBrush(QColor::fromRgba(theme::kField));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), theme::kButtonRadius, theme::kButtonRadius);
}

bool InputField::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
    return false;
}

void InputField::mousePressEvent(QMouseEvent*) { edit_->setFocus(Qt::MouseFocusReason); }

}  // namespace tocko::ui
