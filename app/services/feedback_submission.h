#pragma once
// The one request that carries user feedback to the web service: a multipart form with the
// feedback fields and an optional screenshot. Nothing is queued, stored or retried.

#include "app/services/http_exchange.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace tocko {

inline constexpr std::chrono::milliseconds kFeedbackTimeLimit{12000};
// The largest screenshot the form takes and the submission sends (exactly this size is accepted).
inline constexpr qint64 kScreenshotSizeLimit = 3 * 1024 * 1024;

// The answer did not say the feedback was taken (a status outside 200..299).
class FeedbackError : public std::runtime_error {
public:
    FeedbackError() : std::runtime_error("Feedback submission failed.") {}
};

// A screenshot file that could not be read.
class FeedbackFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FeedbackFields {
    QString type;  // "Support", "Bug report" or "Feature request"
    QString message;
    QString email;  // may be empty; sent all the same

    // The form's input as it is sent: message and e-mail without surrounding white space.
    static FeedbackFields fromInput(const QString& type, const QString& message, const QString& email);
};

// A screenshot as it is sent: the bytes, read once, and the path whose last component names them.
struct FeedbackScreenshot {
    QString path;
    QByteArray bytes;
};

// An address that parses and has both a scheme and an authority.
bool isUsableFeedbackAddress(const QString& address);

// Posts the fields (then app_version, build_number, platform) and the screenshot, if any, and
// returns the whole answer uninterpreted. Throws HttpExchangeError when no answer arrives within
// `timeLimit` (the request is then abandoned).
QCoro::Task<HttpResponse> postSupportRequest(QUrl address, FeedbackFields fields,
                                             std::optional<FeedbackScreenshot> screenshot,
                                             std::chrono::milliseconds timeLimit = kFeedbackTimeLimit);

// postSupportRequest with the screenshot read from its file first (within kScreenshotSizeLimit);
// throws FeedbackFileError, sending nothing, when the file is unreadable or too large.
QCoro::Task<HttpResponse> submitSupportRequest(QUrl address, FeedbackFields fields,
                                               std::optional<QString> screenshotPath,
                                               std::chrono::milliseconds timeLimit = kFeedbackTimeLimit);

// postSupportRequest judged as the support form judges it: throws FeedbackError for a status
// outside 200..299, and passes the other failures on.
QCoro::Task<> sendFeedback(QUrl address, FeedbackFields fields, std::optional<FeedbackScreenshot> screenshot);

}  // namespace tocko
