#include "app/ui/dialogs/studio_dialogs.h"

#include "app/ui/dialogs/confirm_dialog.h"
#include "app/ui/dialogs/pack_file_dialog.h"
#include "app/ui/dialogs/profile_color_dialog.h"
#include "app/ui/dialogs/profile_name_dialog.h"
#include "app/recording/sdl_capture.h"

#include <QDesktopServices>

namespace tocko::ui {

QCoro::Task<std::optional<RecordedKeyboard>> StudioDialogs::recordKeyboard(std::function<bool(const QString&)>) {
    co_return std::nullopt;
}

QCoro::Task<std::optional<RecordedKeyboard>> WindowStudioDialogs::recordKeyboard(std::function<bool(const QString&)> idTaken) {
    // The capture lives as long as the dialog that reads it.
    recording::SdlCapture capture;
    auto answer = RecordKeyboardDialog::ask(anchor_, capture, recording::SdlCapture::deviceNames(), std::move(idTaken));
    co_return co_await std::move(answer);
}

QCoro::Task<QStringList> WindowStudioDialogs::choosePackFiles() { return ui::choosePackFiles(anchor_); }

QCoro::Task<std::optional<PackDetails>> WindowStudioDialogs::editPackDetails(SoundPackPtr pack) {
    return PackEditDialog::ask(anchor_, std::move(pack));
}

QCoro::Task<bool> WindowStudioDialogs::confirmDeletePack(SoundPackPtr pack) {
    return ConfirmDialog::ask(anchor_, {.confirmLabel = QStringLiteral("Delete pack"),
                                        .icon = QStringLiteral("trash-2"),
                                        .name = pack->name,
                                        .message = QStringLiteral("This cannot be undone. Profiles using it will "
                                                                  "switch to a built-in pack."),
                                        .title = QStringLiteral("Delete this custom pack?"),
                                        .destructive = true});
}

QCoro::Task<std::optional<QString>> WindowStudioDialogs::askProfileName(QString title, QString initialText) {
    return ProfileNameDialog::ask(anchor_, std::move(title), std::move(initialText));
}

QCoro::Task<std::optional<std::uint32_t>> WindowStudioDialogs::askProfileColor(std::uint32_t current) {
    return ProfileColorDialog::ask(anchor_, current);
}

QCoro::Task<bool> WindowStudioDialogs::confirmDuplicate(TockoProfile profile) {
    return ConfirmDialog::ask(anchor_, {.confirmLabel = QStringLiteral("Duplicate"),
                                        .icon = QStringLiteral("copy"),
                                        .name = profile.name,
                                        .message = QStringLiteral("A new copy will be created with the same sound "
                                                                  "settings."),
                                        .title = QStringLiteral("Duplicate this profile?")});
}

QCoro::Task<bool> WindowStudioDialogs::confirmDelete(TockoProfile profile) {
    return ConfirmDialog::ask(anchor_, {.confirmLabel = QStringLiteral("Delete profile"),
                                        .icon = QStringLiteral("trash-2"),
                                        .name = profile.name,
                                        .message = QStringLiteral("This cannot be undone. Your sound packs will "
                                                                  "stay installed."),
                                        .title = QStringLiteral("Delete this profile?"),
                                        .destructive = true});
}

void WindowStudioDialogs::openUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace tocko::ui
