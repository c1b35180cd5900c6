#include "app/ui/dialogs/confirm_dialog.h"

#include "app/ui/dialogs/dialog_actions.h"
#include "app/ui/style/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tocko::ui {
namespace {

class IconTile : public QWidget {
public:
    IconTile(const QString& icon, bool destructive, QWidget* parent) : QWidget(parent), icon_(icon), destructive_(destructive) {
        setFixedSize(48, 48);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(destructive_ ? theme::kDestructiveTonal : theme::kTonal));
        painter.drawRoundedRect(QRectF(rect()), theme::kButtonRadius, theme::kButtonRadius);
        theme::paintIcon(painter, QRectF(rect()).adjusted(13, 13, -13, -13), icon_,
                         QColor::fromRgba(destructive_ ? theme::kDestructive : theme::kAccent));
    }

private:
    QString icon_;
    bool destructive_;
};

// The item's name on the field grey, one line, cut with an ellipsis.
class NameBox : public QWidget {
public:
    NameBox(const QString& name, QWidget* parent) : QWidget(parent), name_(name) {
        setObjectName(QStringLiteral("confirm-name"));
        setAccessibleName(name);
        setFixedHeight(44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(theme::kField));
        painter.drawRoundedRect(QRectF(rect()), theme::kButtonRadius, theme::kButtonRadius);
        painter.setFont(theme::bodyFont());
        painter.setPen(QColor::fromRgba(theme::kInk));
        const QRect text = rect().adjusted(theme::kSpace4, 0, -theme::kSpace4, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(name_, Qt::ElideRight, text.width()));
    }

private:
    QString name_;
};

}  // namespace

ConfirmDialog::ConfirmDialog(QWidget* window, const ConfirmTexts& texts)
    : DialogPanel(window, QStringLiteral("confirm-dialog")) {
    body()->addWidget(new IconTile(texts.icon, texts.destructive, panel()));
    body()->addSpacing(theme::kSpace1);
    addTitle(texts.title);
    addMessage(texts.message)->setObjectName(QStringLiteral("confirm-message"));
    body()->addWidget(new NameBox(texts.name, panel()));
    auto* actions = new DialogActions(texts.confirmLabel, texts.destructive, panel());
    body()->addWidget(actions);
    connect(actions, &DialogActions::cancelled, this, &DialogPanel::dismiss);
    connect(actions, &DialogActions::confirmed, this, &DialogPanel::confirm);
}

QCoro::Task<bool> ConfirmDialog::ask(QWidget* window, ConfirmTexts texts) {
    QPointer<ConfirmDialog> dialog = new ConfirmDialog(window->window(), texts);
    // A destructive question starts on "Cancel", so a stray key press deletes nothing.
    const QString first = texts.destructive ? QStringLiteral("dialog-cancel") : QStringLiteral("dialog-confirm");
    auto answer = dialog->run(dialog->findChild<QPushButton*>(first));
    const bool confirmed = co_await std::move(answer);
    if (dialog) dialog->deleteLater();
    co_return confirmed;
}

}  // namespace tocko::ui
