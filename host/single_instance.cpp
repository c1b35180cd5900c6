#include "host/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_WIN
#include <QLocalServer>
#include <QLocalSocket>
#else
#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#endif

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

#ifdef Q_OS_WIN

// A named pipe that only this user may open.
class SingleInstance::Listener {
public:
    explicit Listener(SingleInstance& owner) {
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(&server_, &QLocalServer::newConnection, &owner, [this, &owner] { accept(owner); });
    }

    void listen(const QString& name) {
        QLocalServer::removeServer(name);
        server_.listen(name);
    }

    static bool ask(const QString& name, const QDeadlineTimer& deadline) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return false;
        socket.write(kShowRequest);
        socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        socket.disconnectFromServer();
        return true;
    }

private:
    void accept(SingleInstance& owner) {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, &owner, [&owner, socket] {
                // One short line is all a later start sends; anything else ends the connection.
                if (socket->bytesAvailable() < kShowRequest.size()) return;
                if (socket->read(kShowRequest.size()) == kShowRequest) emit owner.showRequested();
                socket->disconnectFromServer();
            });
        }
    }

    QLocalServer server_;
};

#else

// A Unix-domain stream socket in the user's private runtime folder, made readable by the user
// alone; each connection may send the one request line and is then closed.
class SingleInstance::Listener {
public:
    explicit Listener(SingleInstance& owner) : owner_(owner) {}

    ~Listener() {
        for (auto& [fd, connection] : connections_) ::close(fd);
        if (listening_ >= 0) {
            ::close(listening_);
            ::unlink(path_.constData());
        }
    }

    void listen(const QString& name) {
        path_ = QFile::encodeName(name);
        sockaddr_un address{};
        if (!fill(address, path_)) return;
        // Holding the lock, any socket still there was left by a program that is gone.
        ::unlink(path_.constData());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return;
        const mode_t previous = ::umask(0077);
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::umask(previous);
        if (!bound || ::listen(fd, 8) != 0) {
            ::close(fd);
            return;
        }
        listening_ = fd;
        acceptor_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(acceptor_.get(), &QSocketNotifier::activated, &owner_, [this] { accept(); });
    }

    static bool ask(const QString& name, const QDeadlineTimer&) {
        sockaddr_un address{};
        if (!fill(address, QFile::encodeName(name))) return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        // A local connect and a five-byte write do not block: the kernel queues both.
        const bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                          ::send(fd, kShowRequest.constData(), kShowRequest.size(), MSG_NOSIGNAL) == kShowRequest.size();
        ::close(fd);
        return sent;
    }

private:
    struct Connection {
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray received;
    };

    static bool fill(sockaddr_un& address, const QByteArray& path) {
        address.sun_family = AF_UNIX;
        if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) return false;
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        return true;
    }

    void accept() {
        for (;;) {
            const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) return;
            Connection& connection = connections_[fd];
            connection.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(connection.notifier.get(), &QSocketNotifier::activated, &owner_, [this, fd] { read(fd); });
        }
    }

    void read(int fd) {
        Connection& connection = connections_[fd];
        char buffer[16];
        const qsizetype wanted = kShowRequest.size() - connection.received.size();
        const ssize_t got = ::recv(fd, buffer, static_cast<std::size_t>(wanted), 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got > 0) connection.received.append(buffer, got);
        // One short line is all a later start sends; anything else ends the connection.
        const bool complete = connection.received.size() == kShowRequest.size();
        if (got > 0 && !complete) return;
        const bool request = complete && connection.received == kShowRequest;
        connection.notifier->setEnabled(false);
        // The notifier is inside its own signal: deleted once control is back in the loop.
        connection.notifier.release()->deleteLater();
        connections_.erase(fd);
        ::close(fd);
        if (request) emit owner_.showRequested();
    }

    SingleInstance& owner_;
    QByteArray path_;
    int listening_ = -1;
    std::unique_ptr<QSocketNotifier> acceptor_;
    std::map<int, Connection> connections_;
};

#endif

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      serverName_(serverNameIn(folder)),
      lock_(QDir(folder).filePath(QStringLiteral("tocko_tap.lock"))),
      listener_(std::make_unique<Listener>(*this)) {
    // Only a lock whose process is gone is stale, however old: the first program may run for weeks.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder() {
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);  // %TEMP%, per user
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

bool SingleInstance::claim() {
    if (!lock_.tryLock(0)) return lock_.error() != QLockFile::LockFailedError;
    listener_->listen(serverName_);
    return true;
}

bool SingleInstance::askRunningInstanceToShow(int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (Listener::ask(serverName_, deadline)) return true;
        QThread::msleep(50);  // the running program has its lock but is not listening yet
    }
    return false;
}

}  // namespace tocko::host
