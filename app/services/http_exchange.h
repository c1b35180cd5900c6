#pragma once
// One HTTP request and its whole answer, on a connection of its own, bounded in time and in the
// size of the answer so that a stalled or flooding server can neither hang nor exhaust us.
//
// The network stack (Qt Network, TLS, Kerberos) is large and most runs never use it, so it lives
// in a library of its own, tocko_network, loaded next to this code on the first exchange.

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace tocko {

struct HttpResponse {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// No answer: the connection failed, the time ran out, the answer was too large, or the network
// library could not be loaded.
class HttpExchangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HttpLimits {
    std::chrono::milliseconds time;  // for the complete answer, from the moment it is sent
    qint64 maxBodyBytes;
};

// One part of a multipart form: its Content-Disposition and Content-Type headers and its body.
struct FormPart {
    QByteArray disposition;
    QByteArray contentType;
    QByteArray body;
};

// A GET, or a POST of a multipart form (form-data) when `form` is set; both ask for JSON.
struct HttpRequest {
    QUrl address;
    std::optional<QList<FormPart>> form;
    // When false a redirect is the answer (its status decides), not followed.
    bool followRedirects = true;
};

// Any HTTP status is an answer; only a missing or oversized answer throws HttpExchangeError.
QCoro::Task<HttpResponse> exchangeHttp(HttpRequest request, HttpLimits limits);

// The entry point of the network library, resolved by name.
using ExchangeHttpFunction = QCoro::Task<HttpResponse> (*)(HttpRequest request, HttpLimits limits);
inline constexpr const char* kExchangeHttpSymbol = "tocko_exchange_http";

}  // namespace tocko
