// The network library: the one place that speaks HTTP (Qt Network), loaded on first use.

#include "app/services/http_exchange.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace tocko {
namespace {

// The reply resumes us from inside its own finished signal, so neither it nor its manager may be
// deleted before control is back in the event loop.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

QNetworkReply* send(QNetworkAccessManager& manager, const HttpRequest& request) {
    QNetworkRequest message(request.address);
    message.setRawHeader("Accept", "application/json");
    if (!request.followRedirects)
        message.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!request.form) return manager.get(message);

    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FormPart& field : *request.form) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, field.disposition);
        part.setHeader(QNetworkRequest::ContentTypeHeader, field.contentType);
        part.setBody(field.body);
        form->append(part);
    }
    QNetworkReply* reply = manager.post(message, form);
    form->setParent(reply);
    return reply;
}

QCoro::Task<HttpResponse> exchangeOverNetwork(HttpRequest request, HttpLimits limits) {
    std::unique_ptr<QNetworkAccessManager, DeleteLater> manager(new QNetworkAccessManager);
    QNetworkReply* reply = send(*manager, request);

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

}  // namespace
}  // namespace tocko

extern "C" Q_DECL_EXPORT tocko::ExchangeHttpFunction tocko_exchange_http() { return &tocko::exchangeOverNetwork; }
