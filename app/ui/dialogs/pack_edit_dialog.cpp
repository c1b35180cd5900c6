#include "app/ui/dialogs/pack_edit_dialog.h"

#include "app/ui/dialogs/color_palette.h"
#include "app/ui/dialogs/dialog_actions.h"
#include "app/ui/style/theme.h"
#include "app/ui/widgets/input_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tocko::ui {

PackEditDialog::PackEditDialog(QWidget* window, const SoundPack& pack)
    : DialogPanel(window, QStringLiteral("pack-edit-dialog"), 440) {
    addCaption(QStringLiteral("CUSTOM PACK"));
    addTitle(QStringLiteral("Edit custom pack"));
    body()->addSpacing(theme::kSpace1);
    auto* name = new InputField(QStringLiteral("pack-name"), QStringLiteral("Name"), 60, false, panel());
    auto* kind = new InputField(QStringLiteral("pack-kind"), QStringLiteral("Character"), 40, false, panel());
    auto* key = new InputField(QStringLiteral("pack-key"), QStringLiteral("Key label"), 4, false, panel());
    name_ = name->lineEdit();
    kind_ = kind->lineEdit();
    key_ = key->lineEdit();
    name_->setText(pack.name);
    kind_->setText(pack.kind);
    kind_->setPlaceholderText(QStringLiteral("WARM / LINEAR"));
    key_->setText(pack.key);
    key_->setPlaceholderText(QStringLiteral("PP"));
    // Capitals are asked of the input method; the repository stores the label upper case anyway.
    key_->setInputMethodHints(Qt::ImhUppercaseOnly);
    for (InputField* field : {name, kind, key}) body()->addWidget(field);
    body()->addSpacing(theme::kSpace1);
    addCaption(QStringLiteral("COLOR"));
    palette_ = new ColorPalette(QStringLiteral("pack-color-"), pack.color, panel());
    body()->addWidget(palette_);
    auto* actions = new DialogActions(QStringLiteral("Save changes"), false, panel());
    body()->addWidget(actions);
    connect(actions, &DialogActions::cancelled, this, &DialogPanel::dismiss);
    connect(actions, &DialogActions::confirmed, this, &PackEditDialog::save);
    for (QLineEdit* field : {name_, kind_, key_}) connect(field, &QLineEdit::returnPressed, this, &PackEditDialog::save);
}

PackDetails PackEditDialog::details() const {
    return {name_->text().trimmed(), kind_->text().trimmed(), key_->text().trimmed(), palette_->chosen()};
}

void PackEditDialog::save() {
    const PackDetails values = details();
    if (values.name.isEmpty() || values.kind.isEmpty() || values.key.isEmpty()) return;
    confirm();
}

QCoro::Task<std::optional<PackDetails>> PackEditDialog::ask(QWidget* window, SoundPackPtr pack) {
    QPointer<PackEditDialog> dialog = new PackEditDialog(window->window(), *pack);
    auto answer = dialog->run(dialog->nameField());
    const bool confirmed = co_await std::move(answer);
    if (!dialog) co_return std::nullopt;
    const PackDetails values = dialog->details();
    dialog->deleteLater();
    if (!confirmed) co_return std::nullopt;
    co_return values;
}

}  // namespace tocko::ui
