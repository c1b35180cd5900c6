#include "app/services/feedback_submission.h"

#include "tocko_version.h"
#include "app/catalog/bounded_file.h"


#include <utility>

namespace tocko {
namespace {

// The body is not interpreted; a small cap keeps a misbehaving server from filling memory.
constexpr qint64 kMaxFeedbackAnswerBytes = 1024 * 1024;

FormPart textPart(const char* name, const QString& value) {
    return {QByteArray("form-data; name=\"") + name + '"', "text/plain; charset=utf-8", value.toUtf8()};
}

// The name is the user's file name: escaped as browsers do, so that a quote or a line break in it
// cannot end the header early and forge other headers of the part.
QByteArray quotedFileName(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    QByteArray name = path.mid(slash + 1).toUtf8();
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + name + '"';
}

FormPart filePart(const FeedbackScreenshot& screenshot) {
    return {"form-data; name=\"screenshot\"; filename=" + quotedFileName(screenshot.path), "application/octet-stream",
            screenshot.bytes};
}

}  // namespace

FeedbackFields FeedbackFields::fromInput(const QString& type, const QString& message, const QString& email) {
    return {type, message.trimmed(), email.trimmed()};
}

bool isUsableFeedbackAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && !url.authority().isEmpty();
}

QCoro::Task<HttpResponse> submitSupportRequest(QUrl address, FeedbackFields fields,
                                               std::optional<QString> screenshotPath,
                                               std::chrono::milliseconds timeLimit) {
    // Read before anything is sent, so an unreadable file sends nothing.
    std::optional<FeedbackScreenshot> screenshot;
    if (screenshotPath) {
        try {
            screenshot = FeedbackScreenshot{*screenshotPath, readBoundedFile(*screenshotPath, kScreenshotSizeLimit)};
        } catch (const BoundedReadError& error) {
            throw FeedbackFileError(std::string("Could not read the screenshot: ") + error.what());
        }
    }
    co_return co_await postSupportRequest(std::move(address), std::move(fields), std::move(screenshot), timeLimit);
}

QCoro::Task<HttpResponse> postSupportRequest(QUrl address, FeedbackFields fields,
                                             std::optional<FeedbackScreenshot> screenshotFile,
                                             std::chrono::milliseconds timeLimit) {
    QList<FormPart> form{textPart("type", fields.type),
                         textPart("message", fields.message),
                         textPart("email", fields.email),
                         textPart("app_version", QString::fromLatin1(kAppVersion)),
                         textPart("build_number", QString::fromLatin1(kBuildNumber)),
                         textPart("platform", QString::fromLatin1(kServicePlatform))};
    if (screenshotFile) form.append(filePart(*screenshotFile));

    // A redirect of a POST is not a delivery; the status decides.
    auto exchange = exchangeHttp({.address = address, .form = std::move(form), .followRedirects = false},
                                 {timeLimit, kMaxFeedbackAnswerBytes});
    co_return co_await std::move(exchange);
}

QCoro::Task<> sendFeedback(QUrl address, FeedbackFields fields, std::optional<FeedbackScreenshot> screenshot) {
    auto submission = postSupportRequest(std::move(address), std::move(fields), std::move(screenshot));
    const HttpResponse response = co_await std::move(submission);
    if (response.status < 200 || response.status > 299) throw FeedbackError();
}

}  // namespace tocko
