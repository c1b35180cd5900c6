#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of the online services: it records every
// request whole and answers each with what the test asks for, possibly late, possibly huge.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QTcpSocket;

namespace tocko::testing {

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

struct CannedResponse {
    explicit CannedResponse(int status = 200, QByteArray body = {},
                            std::optional<std::chrono::milliseconds> delay = std::nullopt)
        : status(status), body(std::move(body)), delay(delay) {}

    int status;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> extraHeaders;
    // Answer only after this long (none: at once).
    std::optional<std::chrono::milliseconds> delay;
};

// One part of a multipart/form-data body.
struct FormPart {
    QByteArray name;
    std::optional<QByteArray> fileName;
    QByteArray contentType;
    QByteArray data;
};

class HttpTestServer : public QObject {
public:
    HttpTestServer();

    QUrl url(const QString& path) const;
    void respondWith(CannedResponse response);
    void respondWith(std::function<CannedResponse(const RecordedRequest&)> responder);
    const QList<RecordedRequest>& requests() const { return requests_; }

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const CannedResponse& response);

    QTcpServer server_;
    std::function<CannedResponse(const RecordedRequest&)> responder_;
    QList<RecordedRequest> requests_;
    QMap<QTcpSocket*, QByteArray> pending_;
};

// Splits a multipart/form-data request into its parts, in order. Fails the test on a malformed body.
QList<FormPart> parseFormData(const RecordedRequest& request);

}  // namespace tocko::testing
