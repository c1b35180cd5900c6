#include "host/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace tocko::host {

namespace {
const QByteArray kShowRequest = QByteArrayLiteral("show\n");

QString serverNameIn(const QString& folder) {
#ifdef Q_OS_WIN
    // Pipe names are machine-wide: the user's name keeps two signed-in users apart.
    return QStringLiteral("tocko_tap-") + qEnvironmentVariable("USERNAME");
#else
    return QDir(folder).filePath(QStringLiteral("tocko_tap.socket"));
#endif
}
}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), serverName_(serverNameIn(folder)), lock_(QDir(folder).filePath(QStringLiteral("tocko_tap.lock"))) {
    // Only a lock whose process is gone is stale, however old: the first program may run for weeks.
    lock_.setStaleLockTime(0);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::readRequest);
}

SingleInstance::~SingleInstance() {
    server_.close();
}

QString SingleInstance::defaultFolder() {
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);  // %TEMP%, per user
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

bool SingleInstance::claim() {
    if (!lock_.tryLock(0)) return lock_.error() != QLockFile::LockFailedError;
    // Holding the lock, any socket still there was left by a program that is gone.
    QLocalServer::removeServer(serverName_);
    server_.listen(serverName_);
    return true;
}

bool SingleInstance::askRunningInstanceToShow(int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            socket.write(kShowRequest);
            const bool sent = socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50);  // the running program has its lock but is not listening yet
    }
    return false;
}

void SingleInstance::readRequest() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // One short line is all a later start sends; anything else ends the connection.
            if (socket->bytesAvailable() < kShowRequest.size()) return;
            if (socket->read(kShowRequest.size()) == kShowRequest) emit showRequested();
            socket->disconnectFromServer();
        });
    }
}

}  // namespace tocko::host
