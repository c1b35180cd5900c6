#pragma once
// Asks the web service whether a newer build exists, tells the user, and remembers the download
// address for the update button. The home state owns one and forwards its operations.

#include "app/services/notice.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace tocko {

inline constexpr std::chrono::milliseconds kUpdateCheckTimeLimit{8000};

class UpdateChecker : public QObject {
    Q_OBJECT

public:
    // Opens an address in the user's external application; the answer is not shown to the user.
    using UrlOpener = std::function<bool(const QUrl&)>;

    UpdateChecker(QString updateAddress, UrlOpener openUrl, QObject* parent = nullptr);

    bool checkingForUpdates() const { return checking_; }
    // The download address of the update found by the last successful check.
    const std::optional<QUrl>& downloadUrl() const { return downloadUrl_; }

    // Runs one check. A silent check reports only an available update. Never throws.
    QCoro::Task<> checkForUpdates(bool silent = false);
    // The update button: opens the known download address, else runs a check that reports.
    QCoro::Task<> handleUpdateAction();

    // After this the checker changes nothing and shows nothing, also for a check under way.
    void leaveScreen();

signals:
    void changed();
    void noticeRequested(const tocko::Notice& notice);

private:
    void setChecking(bool checking);
    void reportAnswer(bool updateAvailable, bool silent);

    QString updateAddress_;
    UrlOpener openUrl_;
    bool onScreen_ = true;
    bool checking_ = false;
    std::optional<QUrl> downloadUrl_;
};

}  // namespace tocko
