#include "app/ui/dialogs/profile_name_dialog.h"

#include "app/ui/dialogs/dialog_actions.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/input_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tocko::ui {

ProfileNameDialog::ProfileNameDialog(QWidget* window, const QString& title, const QString& text)
    : DialogPanel(window, QStringLiteral("profile-name-dialog")),
      field_(new InputField(QStringLiteral("profile-name"), QStringLiteral("Profile name"), kMaxLength, true)) {
    addCaption(QStringLiteral("PROFILE"));
    addTitle(title);
    body()->addSpacing(theme::kSpace1);
    field_->setParent(panel());
    field_->lineEdit()->setText(text);
    field_->lineEdit()->selectAll();
    body()->addWidget(field_);
    auto* actions = new DialogActions(QStringLiteral("Save profile"), false, panel());
    body()->addWidget(actions);
    connect(actions, &DialogActions::cancelled, this, &DialogPanel::dismiss);
    connect(actions, &DialogActions::confirmed, this, &ProfileNameDialog::save);
    connect(field_->lineEdit(), &QLineEdit::returnPressed, this, &ProfileNameDialog::save);
}

QLineEdit* ProfileNameDialog::lineEdit() const { return field_->lineEdit(); }

void ProfileNameDialog::save() {
    if (!lineEdit()->text().trimmed().isEmpty()) confirm();
}

QCoro::Task<std::optional<QString>> ProfileNameDialog::ask(QWidget* window, QString title, QString text) {
    QPointer<ProfileNameDialog> dialog = new ProfileNameDialog(window->window(), title, text);
    auto answer = dialog->run(dialog->lineEdit());
    const bool confirmed = co_await std::move(answer);
    if (!dialog) co_return std::nullopt;
    const QString name = dialog->lineEdit()->text().trimmed();
    dialog->deleteLater();
    if (!confirmed) co_return std::nullopt;
    co_return name;
}

}  // namespace tocko::ui
