#pragma once
// One running program per user: the first start holds a lock file and listens on a local socket
// (a named pipe on Windows) that only the same user can open; a later start finds the lock held,
// asks the first one to show its window, and ends. A lock left by a killed program names a
// process that is gone, so it is taken over rather than blocking the next start.
//
// On POSIX systems the socket is a plain Unix-domain socket watched by the event loop, so the
// network stack is not loaded for it.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace tocko::host {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live, private to the user (XDG_RUNTIME_DIR).
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder (the user's temporary folder on Windows).
    static QString defaultFolder();

    // True when this is the only running program (it then listens for later starts). Also true
    // when no lock can be made at all: a program that runs twice beats one that never starts.
    bool claim();
    // From a later start: asks the running program to show its window. False when it did not
    // answer within timeoutMs (it may still be starting).
    bool askRunningInstanceToShow(int timeoutMs) const;

signals:
    void showRequested();

private:
    class Listener;

    QString serverName_;
    QLockFile lock_;
    std::unique_ptr<Listener> listener_;
};

}  // namespace tocko::host
