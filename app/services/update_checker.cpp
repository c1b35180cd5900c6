#include "app/services/update_checker.h"

#include "app/services/http_exchange.h"
#include "app/services/update_document.h"

#include <QPointer>

#include <utility>

namespace tocko {
namespace {

// The document is a handful of short members; anything far larger is not our service.
constexpr qint64 kMaxUpdateAnswerBytes = 256 * 1024;

// Coroutines are started outside of co_await expressions throughout: GCC 12 destroys temporaries
// of such an expression twice.
QCoro::Task<UpdateAnswer> fetchUpdateAnswer(QUrl address) {
    auto exchange = exchangeHttp({.address = address}, {kUpdateCheckTimeLimit, kMaxUpdateAnswerBytes});
    const HttpResponse response = co_await std::move(exchange);
    if (response.status != 200) throw UpdateDocumentError("The update service did not answer 200.");
    co_return readUpdateDocument(response.body);
}

}  // namespace

UpdateChecker::UpdateChecker(QString updateAddress, UrlOpener openUrl, QObject* parent)
    : QObject(parent), updateAddress_(std::move(updateAddress)), openUrl_(std::move(openUrl)) {}

void UpdateChecker::leaveScreen() { onScreen_ = false; }

void UpdateChecker::setChecking(bool checking) {
    if (!onScreen_) return;
    checking_ = checking;
    emit changed();
}

QCoro::Task<> UpdateChecker::checkForUpdates(bool silent) {
    QPointer<UpdateChecker> self(this);
    setChecking(true);

    std::optional<UpdateAnswer> answer;
    try {
        auto fetch = fetchUpdateAnswer(QUrl(updateAddress_));
        answer = co_await std::move(fetch);
    } catch (const std::exception&) {
        // No network, the time limit, a server error or an unusable document: all the same to
        // the user, and nothing at all to a silent check.
    }
    if (!self) co_return;

    if (answer) {
        if (onScreen_) {
            downloadUrl_ = answer->updateAvailable ? answer->downloadUrl : std::nullopt;
            reportAnswer(answer->updateAvailable, silent);
        }
    } else if (!silent && onScreen_) {
        emit noticeRequested(Notice(QStringLiteral("Could not check for updates. Try again later.")));
    }
    setChecking(false);
}

void UpdateChecker::reportAnswer(bool updateAvailable, bool silent) {
    if (!updateAvailable) {
        if (!silent) emit noticeRequested(Notice(QStringLiteral("Tocko is up to date.")));
        return;
    }
    const QString text = QStringLiteral("A Tocko update is available.");
    if (!downloadUrl_) {
        emit noticeRequested(Notice(text));
        return;
    }
    emit noticeRequested(Notice(text, std::nullopt,
                                NoticeAction{QStringLiteral("Download"),
                                             [open = openUrl_, url = *downloadUrl_] { open(url); }}));
}

QCoro::Task<> UpdateChecker::handleUpdateAction() {
    if (downloadUrl_) {
        openUrl_(*downloadUrl_);
        co_return;
    }
    auto check = checkForUpdates(false);
    co_await std::move(check);
}

}  // namespace tocko
