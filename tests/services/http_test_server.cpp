#include "services/http_test_server.h"

#include <QTcpSocket>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace tocko::testing {
namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Header lines up to the blank line; names in lower case.
QMap<QByteArray, QByteArray> parseHeaders(const QList<QByteArray>& lines) {
    QMap<QByteArray, QByteArray> headers;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return headers;
}

// The value of `key="..."` or `key=...` inside a header value.
std::optional<QByteArray> headerParameter(const QByteArray& value, const QByteArray& key) {
    for (QByteArray item : value.split(';')) {
        item = item.trimmed();
        if (!item.startsWith(key + '=')) continue;
        QByteArray parameter = item.mid(key.size() + 1);
        if (parameter.startsWith('"') && parameter.endsWith('"')) parameter = parameter.mid(1, parameter.size() - 2);
        return parameter;
    }
    return std::nullopt;
}

}  // namespace

HttpTestServer::HttpTestServer() {
    respondWith(CannedResponse{});
    connect(&server_, &QTcpServer::newConnection, this, &HttpTestServer::accept);
    if (!server_.listen(QHostAddress::LocalHost, 0)) ADD_FAILURE() << "the test server cannot listen";
}

QUrl HttpTestServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void HttpTestServer::respondWith(CannedResponse response) {
    responder_ = [response](const RecordedRequest&) { return response; };
}

void HttpTestServer::respondWith(std::function<CannedResponse(const RecordedRequest&)> responder) {
    responder_ = std::move(responder);
}

void HttpTestServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        pending_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpTestServer::readFrom(QTcpSocket* socket) {
    if (!pending_.contains(socket)) return;
    QByteArray& buffer = pending_[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;

    QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    for (QByteArray& line : lines) line = line.trimmed();
    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    RecordedRequest request;
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    request.headers = parseHeaders(lines);
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() - headerEnd - 4 < length) return;
    request.body = buffer.mid(headerEnd + 4, length);
    pending_.remove(socket);

    requests_.append(request);
    const CannedResponse response = responder_(request);
    if (!response.delay) {
        answer(socket, response);
        return;
    }
    QPointer<QTcpSocket> target(socket);
    QTimer::singleShot(*response.delay, this, [this, target, response] {
        if (target) answer(target, response);
    });
}

void HttpTestServer::answer(QTcpSocket* socket, const CannedResponse& response) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    head += "Connection: close\r\n";
    if (response.status != 204) {
        head += "Content-Type: " + response.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    }
    for (const auto& [name, value] : response.extraHeaders) head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n");
    if (response.status != 204) socket->write(response.body);
    socket->disconnectFromHost();
}

QList<FormPart> parseFormData(const RecordedRequest& request) {
    QList<FormPart> parts;
    const QByteArray contentType = request.headers.value("content-type");
    EXPECT_TRUE(contentType.startsWith("multipart/form-data")) << contentType.toStdString();
    const auto boundary = headerParameter(contentType, "boundary");
    if (!boundary) {
        ADD_FAILURE() << "no boundary in " << contentType.toStdString();
        return parts;
    }
    const QByteArray delimiter = "--" + *boundary;
    const QByteArray& body = request.body;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--") return parts;  // the closing delimiter
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", position);
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd);
        if (headerEnd < 0 || next < 0) break;
        const auto headers = parseHeaders(body.mid(position, headerEnd - position).split('\n'));
        const QByteArray disposition = headers.value("content-disposition");
        FormPart part;
        part.name = headerParameter(disposition, "name").value_or(QByteArray());
        part.fileName = headerParameter(disposition, "filename");
        part.contentType = headers.value("content-type");
        part.data = body.mid(headerEnd + 4, next - headerEnd - 4);
        parts.append(part);
        position = next + 2;
    }
    ADD_FAILURE() << "the multipart body is not closed";
    return parts;
}

}  // namespace tocko::testing
