#include "app/ui/dialogs/profile_color_dialog.h"

#include "app/ui/dialogs/color_palette.h"
#include "app/ui/dialogs/dialog_actions.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tocko::ui {

ProfileColorDialog::ProfileColorDialog(QWidget* window, std::uint32_t current)
    : DialogPanel(window, QStringLiteral("profile-color-dialog"), 440),  // the eight circles in one row
      palette_(new ColorPalette(QStringLiteral("profile-color-"), current)) {
    addTitle(QStringLiteral("Profile color"));
    palette_->setParent(panel());
    body()->addWidget(palette_);
    auto* actions = new DialogActions(QStringLiteral("Save color"), false, panel());
    body()->addWidget(actions);
    connect(actions, &DialogActions::cancelled, this, &DialogPanel::dismiss);
    connect(actions, &DialogActions::confirmed, this, &DialogPanel::confirm);
}

QCoro::Task<std::optional<std::uint32_t>> ProfileColorDialog::ask(QWidget* window, std::uint32_t current) {
    QPointer<ProfileColorDialog> dialog = new ProfileColorDialog(window->window(), current);
    QWidget* first = dialog->palette()->ringed() >= 0 ? static_cast<QWidget*>(dialog->palette()->swatches()[dialog->palette()->ringed()])
                                                      : dialog->palette()->swatches().front();
    auto answer = dialog->run(first);
    const bool confirmed = co_await std::move(answer);
    if (!dialog) co_return std::nullopt;
    const std::uint32_t chosen = dialog->palette()->chosen();
    dialog->deleteLater();
    if (!confirmed) co_return std::nullopt;
    co_return chosen;
}

}  // namespace tocko::ui
