#pragma once
// The one value the settings keep in the user's keyring, behind a small interface so that the
// store's rules (which copy is newer, when to fall back to the private file) can be driven by a
// keyring that comes and goes. Every call ends: a keyring that does not answer in time is
// reported as such, never waited for without end.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace tocko {

struct KeyringAnswer {
    enum class Outcome {
        value,     // read: the stored value; write: stored
        absent,    // read: nothing stored under the key
        failed,    // the keyring refused, or there is none
        noAnswer,  // the keyring did not answer within the wait
    };
    Outcome outcome = Outcome::failed;
    QByteArray value;
    QString error;  // why it failed, for the log
};

class KeyringAccess {
public:
    virtual ~KeyringAccess() = default;
    virtual QCoro::Task<KeyringAnswer> read() = 0;
    virtual QCoro::Task<KeyringAnswer> write(QByteArray value) = 0;
};

// The desktop keyring through QtKeychain (Secret Service on Linux, Credential Manager on Windows).
class SystemKeyring : public KeyringAccess {
public:
    static constexpr std::chrono::milliseconds kAnswerWait{3000};

    SystemKeyring(QString service, QString key, std::chrono::milliseconds answerWait = kAnswerWait);
    QCoro::Task<KeyringAnswer> read() override;
    QCoro::Task<KeyringAnswer> write(QByteArray value) override;

private:
    QString service_;
    QString key_;
    std::chrono::milliseconds answerWait_;
};

}  // namespace tocko
