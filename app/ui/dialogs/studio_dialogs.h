#pragma once
// What the studio asks the user and the desktop: the file to import, a pack's new details, the
// confirmations, the profile dialogs, and the URL launcher. The page talks to this interface only,
// so tests answer in place of the user.

#include "app/catalog/sound_pack.h"
#include "app/profiles/profile_actions.h"
#include "app/ui/dialogs/pack_edit_dialog.h"
#include "app/ui/dialogs/record_keyboard_dialog.h"

#include <QUrl>

#include <functional>

namespace tocko::ui {

class StudioDialogs : public ProfileDialogs {
public:
    // The packs to import; empty when the user cancelled.
    virtual QCoro::Task<QStringList> choosePackFiles() = 0;
    virtual QCoro::Task<std::optional<PackDetails>> editPackDetails(SoundPackPtr pack) = 0;
    virtual QCoro::Task<bool> confirmDeletePack(SoundPackPtr pack) = 0;
    virtual void openUrl(const QUrl& url) = 0;
    // The pack recorded from the user's keyboard; none when cancelled. idTaken says whether a pack
    // of that id is installed.
    virtual QCoro::Task<std::optional<RecordedKeyboard>> recordKeyboard(std::function<bool(const QString&)> idTaken);
};

// The real dialogs, over the window of `anchor`, and the desktop's browser.
class WindowStudioDialogs : public StudioDialogs {
public:
    explicit WindowStudioDialogs(QWidget* anchor) : anchor_(anchor) {}

    QCoro::Task<QStringList> choosePackFiles() override;
    QCoro::Task<std::optional<PackDetails>> editPackDetails(SoundPackPtr pack) override;
    QCoro::Task<bool> confirmDeletePack(SoundPackPtr pack) override;
    QCoro::Task<std::optional<QString>> askProfileName(QString title, QString initialText) override;
    QCoro::Task<std::optional<std::uint32_t>> askProfileColor(std::uint32_t current) override;
    QCoro::Task<bool> confirmDuplicate(TockoProfile profile) override;
    QCoro::Task<bool> confirmDelete(TockoProfile profile) override;
    void openUrl(const QUrl& url) override;
    QCoro::Task<std::optional<RecordedKeyboard>> recordKeyboard(std::function<bool(const QString&)> idTaken) override;

private:
    QWidget* anchor_;
};

}  // namespace tocko::ui
