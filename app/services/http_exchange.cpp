#include "app/services/http_exchange.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QTimer>

#include <memory>

namespace tocko {
namespace {

// The reply resumes us from inside its own finished signal, so neither it nor its manager may be
// deleted before control is back in the event loop.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

}  // namespace

QCoro::Task<HttpResponse> exchangeHttp(std::function<QNetworkReply*(QNetworkAccessManager&)> send,
                                       HttpLimits limits) {
    std::unique_ptr<QNetworkAccessManager, DeleteLater> manager(new QNetworkAccessManager);
    QNetworkReply* reply = send(*manager);

    auto oversized = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, oversized, max = limits.maxBodyBytes](qint64 received, qint64 total) {
                         if (!*oversized && (received > max || total > max)) {
                             *oversized = true;
                             reply->abort();
                         }
                     });
    auto timedOut = std::make_shared<bool>(false);
    QTimer limit;
    limit.setSingleShot(true);
    // A coarse timer may fire up to 5 % early and cut off an answer that came within the limit.
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    limit.start(limits.time);

    co_await reply;
    limit.stop();
    if (*timedOut) throw HttpExchangeError("The server did not answer in time.");
    if (*oversized) throw HttpExchangeError("The server's answer is too large.");

    // Codes below the content range are the connection's own failures (refused, reset, TLS...);
    // an answer cut off after its status line is no answer either.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool transportFailed = reply->error() != QNetworkReply::NoError &&
                                 reply->error() < QNetworkReply::ContentAccessDenied;
    if (!status.isValid() || transportFailed) {
        throw HttpExchangeError(reply->errorString().toStdString());
    }

    HttpResponse response;
    response.status = status.toInt();
    response.headers = reply->rawHeaderPairs();
    response.body = reply->readAll();
    co_return response;
}

}  // namespace tocko
