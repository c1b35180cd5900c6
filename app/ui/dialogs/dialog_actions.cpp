#include "app/ui/dialogs/dialog_actions.h"

#include "app/ui/style/theme.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tocko::ui {
namespace {

QString buttonSheet(QRgb ground, QRgb text, const QColor& hover) {
    const QString hoverGround = ground == theme::kSurface ? hover.name(QColor::HexArgb)
                                                          : QColor::fromRgba(ground).darker(110).name();
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; }"
                          "QPushButton:hover { background: %4; }"
                          "QPushButton:focus { border: 2px solid %5; }")
        .arg(QColor::fromRgba(ground).name(), QColor::fromRgba(text).name())
        .arg(theme::kButtonRadius)
        .arg(hoverGround, QColor::fromRgba(theme::kAccent).name());
}

QPushButton* button(const QString& key, const QString& label, const QString& sheet, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(key);
    button->setAccessibleName(label);
    button->setFont(theme::bodyFont());
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(theme::kButtonHeight);
    button->setStyleSheet(sheet);
    return button;
}

}  // namespace

DialogActions::DialogActions(const QString& confirmLabel, bool destructive, QWidget* parent)
    : QWidget(parent),
      cancel_(button(QStringLiteral("dialog-cancel"), QStringLiteral("Cancel"),
                     buttonSheet(theme::kSurface, theme::kInk, theme::hoverOverlay()), this)),
      confirm_(button(QStringLiteral("dialog-confirm"), confirmLabel,
                      buttonSheet(destructive ? theme::kDestructive : theme::kAccent, theme::kWhite, {}), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, theme::kSpace2, 0, 0);
    row->setSpacing(theme::kSpace2);
    row->addWidget(cancel_, 1);
    row->addWidget(confirm_, 2);
    confirm_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &DialogActions::cancelled);
    connect(confirm_, &QPushButton::clicked, this, &DialogActions::confirmed);
}

}  // namespace tocko::ui
