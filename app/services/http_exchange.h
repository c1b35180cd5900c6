#pragma once
// One HTTP request and its whole answer, on a connection of its own, bounded in time and in the
// size of the answer so that a stalled or flooding server can neither hang nor exhaust us.

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkReply>

#include <chrono>
#include <functional>
#include <stdexcept>

class QNetworkAccessManager;

namespace tocko {

struct HttpResponse {
    int status = 0;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray body;
};

// No answer: the connection failed, the time ran out or the answer was too large.
class HttpExchangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HttpLimits {
    std::chrono::milliseconds time;  // for the complete answer, from the moment it is sent
    qint64 maxBodyBytes;
};

// `send` issues the request on the given manager; the reply belongs to that manager. Any HTTP
// status is an answer; only a missing or oversized answer throws HttpExchangeError.
QCoro::Task<HttpResponse> exchangeHttp(std::function<QNetworkReply*(QNetworkAccessManager&)> send,
                                       HttpLimits limits);

}  // namespace tocko
