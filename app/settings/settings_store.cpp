#include "app/settings/settings_store.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace tocko {

namespace {

const QString kService = QStringLiteral("TockoTap");

// Errors meaning that no keyring service answers (no session bus, no Secret Service, activation
// timed out), as opposed to a keyring that answered and refused.
bool keyringMissing(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

// Runs a keyring job to its end. The job starts from the event loop, after the coroutine waits
// for its signal, so a job that finishes at once is not missed. Jobs delete themselves after
// finishing (later, from the event loop), so one is never destroyed while its call is pending.
QCoro::Task<void> finish(QKeychain::Job& job) {
    job.setKey(QString::fromLatin1(SecureSettingsStore::kKey));
    QTimer::singleShot(0, &job, [&job] { job.start(); });
    co_await qCoro(&job, &QKeychain::Job::finished);
}

// Releases the save turn when a save ends, however it ends.
class TurnRelease {
public:
    TurnRelease(SecureSettingsStore& store, quint64& current) : store_(store), current_(current) {}
    ~TurnRelease() {
        ++current_;
        QMetaObject::invokeMethod(&store_, &SecureSettingsStore::saveFinished, Qt::QueuedConnection);
    }

private:
    SecureSettingsStore& store_;
    quint64& current_;
};

}  // namespace

SecureSettingsStore::SecureSettingsStore(QObject* parent)
    : SecureSettingsStore(kService, SecureStorageFile::defaultPath(), parent) {}

SecureSettingsStore::SecureSettingsStore(const QString& service, const QString& fallbackPath, QObject* parent)
    : QObject(parent), service_(service), fallback_(fallbackPath) {}

QCoro::Task<std::optional<SettingsDocument>> SecureSettingsStore::read() {
    const std::optional<QByteArray> text = co_await readValue();
    if (!text) co_return std::nullopt;
    SettingsDocument document = SettingsDocument::parse(text->cbegin(), text->cend(), nullptr, false);
    if (!document.is_object()) co_return std::nullopt;
    co_return document;
}

QCoro::Task<void> SecureSettingsStore::save(SettingsDocument document) {
    const quint64 turn = nextTurn_++;
    while (currentTurn_ != turn) co_await qCoro(this, &SecureSettingsStore::saveFinished);
    const TurnRelease release(*this, currentTurn_);
    co_await writeValue(QByteArray::fromStdString(document.dump(-1, ' ', false, SettingsDocument::error_handler_t::replace)));
}

QCoro::Task<std::optional<QByteArray>> SecureSettingsStore::readValue() {
    // The file exists only while the latest write went to it: a write to the keyring removes it.
    if (std::optional<QByteArray> fromFile = fallback_.read()) co_return fromFile;
    if (keyringMissing_) co_return std::nullopt;
    QKeychain::ReadPasswordJob& job = *new QKeychain::ReadPasswordJob(service_);
    co_await finish(job);
    if (job.error() == QKeychain::NoError) co_return job.binaryData();
    if (job.error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (!keyringMissing(job.error())) throw SettingsStorageError(job.errorString());
    keyringMissing_ = true;
    co_return std::nullopt;
}

QCoro::Task<void> SecureSettingsStore::writeValue(QByteArray value) {
    if (!keyringMissing_) {
        QKeychain::WritePasswordJob& job = *new QKeychain::WritePasswordJob(service_);
        job.setBinaryData(value);
        co_await finish(job);
        if (job.error() == QKeychain::NoError) {
            fallback_.remove();  // the keyring holds the latest document now
            co_return;
        }
        if (!keyringMissing(job.error())) throw SettingsStorageError(job.errorString());
        keyringMissing_ = true;
    }
    fallback_.write(value);
}

}  // namespace tocko
