#include "app/settings/keyring_access.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace tocko {

namespace {

// Runs a keyring job until it finishes or the wait is over. The job starts from the event loop,
// after the coroutine waits for its signal, so a job that finishes at once is not missed. The job
// must outlive the wait: the awaiter's connections, the timeout's among them, live on it, and a
// job that deleted itself before its queued signal arrived would leave the wait without an end.
// So it is ours until it answers; one that does not answer in time deletes itself when it does,
// and is never destroyed while its call is pending.
QCoro::Task<KeyringAnswer> run(QKeychain::Job& job, const QString& key, std::chrono::milliseconds wait) {
    job.setAutoDelete(false);
    job.setKey(key);
    QTimer::singleShot(0, &job, [&job] { job.start(); });
    const auto finished = co_await qCoro(&job, &QKeychain::Job::finished, wait);
    if (!finished) {
        job.setAutoDelete(true);
        co_return KeyringAnswer{KeyringAnswer::Outcome::noAnswer, {}, QStringLiteral("no answer")};
    }
    job.deleteLater();
    switch (job.error()) {
    case QKeychain::NoError: co_return KeyringAnswer{KeyringAnswer::Outcome::value, {}, {}};
    case QKeychain::EntryNotFound: co_return KeyringAnswer{KeyringAnswer::Outcome::absent, {}, {}};
    default: co_return KeyringAnswer{KeyringAnswer::Outcome::failed, {}, job.errorString()};
    }
}

}  // namespace

SystemKeyring::SystemKeyring(QString service, QString key, std::chrono::milliseconds answerWait)
    : service_(std::move(service)), key_(std::move(key)), answerWait_(answerWait) {}

QCoro::Task<KeyringAnswer> SystemKeyring::read() {
    QKeychain::ReadPasswordJob& job = *new QKeychain::ReadPasswordJob(service_);
    KeyringAnswer answer = co_await run(job, key_, answerWait_);
    if (answer.outcome == KeyringAnswer::Outcome::value) answer.value = job.binaryData();
    co_return answer;
}

QCoro::Task<KeyringAnswer> SystemKeyring::write(QByteArray value) {
    QKeychain::WritePasswordJob& job = *new QKeychain::WritePasswordJob(service_);
    job.setBinaryData(value);
    co_return co_await run(job, key_, answerWait_);
}

}  // namespace tocko
