#include "app/settings/settings_store.h"

#include <QDateTime>
#include <QDebug>

#include <qcoro/qcorosignal.h>

#include <algorithm>

namespace tocko {

namespace {

const QString kService = QStringLiteral("TockoTap");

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

// A stored copy: the document and its revision (0 for a copy written before revisions existed).
struct StoredCopy {
    SettingsDocument document;
    qint64 revision = 0;
    QByteArray text;
};

std::optional<StoredCopy> parseCopy(const std::optional<QByteArray>& text) {
    if (!text || text->size() > SecureStorageFile::kMaxBytes) return std::nullopt;
    SettingsDocument document = SettingsDocument::parse(text->cbegin(), text->cend(), nullptr, false);
    if (!document.is_object()) return std::nullopt;
    qint64 revision = 0;
    if (const auto it = document.find(SecureSettingsStore::kRevisionKey); it != document.end()) {
        if (it->is_number_integer()) revision = it->get<qint64>();
        document.erase(it);
    }
    return StoredCopy{std::move(document), revision, *text};
}

}  // namespace

SecureSettingsStore::SecureSettingsStore(QObject* parent)
    : SecureSettingsStore(kService, SecureStorageFile::defaultPath(), parent) {}

SecureSettingsStore::SecureSettingsStore(const QString& service, const QString& fallbackPath, QObject* parent)
    : SecureSettingsStore(std::make_unique<SystemKeyring>(service, QString::fromLatin1(kKey)), fallbackPath, parent) {}

SecureSettingsStore::SecureSettingsStore(std::unique_ptr<KeyringAccess> keyring, const QString& fallbackPath,
                                         QObject* parent)
    : QObject(parent), keyring_(std::move(keyring)), fallback_(fallbackPath) {}

SecureSettingsStore::~SecureSettingsStore() = default;

QCoro::Task<KeyringAnswer> SecureSettingsStore::askKeyring(bool write, QByteArray value) {
    if (keyringSilent_)
        co_return KeyringAnswer{KeyringAnswer::Outcome::noAnswer, {}, QStringLiteral("did not answer earlier in this run")};
    // Two statements: GCC miscompiles co_await inside a conditional expression.
    KeyringAnswer answer;
    if (write) {
        answer = co_await keyring_->write(std::move(value));
    } else {
        answer = co_await keyring_->read();
    }
    if (answer.outcome == KeyringAnswer::Outcome::noAnswer) keyringSilent_ = true;
    co_return answer;
}

void SecureSettingsStore::noteBackend(bool file, const QString& reason) {
    if (file == usingFile_) return;
    usingFile_ = file;
    if (file) {
        qWarning().noquote() << "Settings: the keyring cannot take them (" + reason + "); they are kept in" << fallback_.path();
    } else {
        qInfo().noquote() << "Settings: the keyring answers again and holds the latest settings.";
    }
}

QCoro::Task<std::optional<SettingsDocument>> SecureSettingsStore::read() {
    const KeyringAnswer answer = co_await askKeyring(false);
    const bool keyringServes = answer.outcome == KeyringAnswer::Outcome::value || answer.outcome == KeyringAnswer::Outcome::absent;
    std::optional<StoredCopy> fromKeyring;
    if (answer.outcome == KeyringAnswer::Outcome::value) fromKeyring = parseCopy(answer.value);

    // The file exists only while it may hold a copy the keyring lacks. When the keyring serves,
    // a file that cannot be read is no reason to fail.
    std::optional<StoredCopy> fromFile;
    try {
        fromFile = parseCopy(fallback_.read());
    } catch (const SettingsStorageError& error) {
        if (!keyringServes) throw;
        qWarning().noquote() << "Settings:" << error.message();
    }

    if (fromKeyring) revision_ = std::max(revision_, fromKeyring->revision);
    if (fromFile) revision_ = std::max(revision_, fromFile->revision);
    const bool fileIsNewer = fromFile && (!fromKeyring || fromFile->revision > fromKeyring->revision);
    if (!fileIsNewer) {
        if (keyringServes) noteBackend(false, {});
        co_return fromKeyring ? std::optional(std::move(fromKeyring->document)) : std::nullopt;
    }
    if (keyringServes) {
        // Back where it belongs, so the keyring alone holds the latest copy again.
        const KeyringAnswer written = co_await askKeyring(true, fromFile->text);
        if (written.outcome == KeyringAnswer::Outcome::value) {
            fallback_.remove();
            noteBackend(false, {});
        } else {
            noteBackend(true, written.error);
        }
    } else {
        noteBackend(true, answer.error);
    }
    co_return std::move(fromFile->document);
}

QCoro::Task<void> SecureSettingsStore::save(SettingsDocument document) {
    const quint64 turn = nextTurn_++;
    while (currentTurn_ != turn) co_await qCoro(this, &SecureSettingsStore::saveFinished);
    const TurnRelease release(*this, currentTurn_);

    // Later than every copy seen and than the clock, so a copy written in a run that could not
    // read the other one still counts as the newer.
    revision_ = std::max(revision_ + 1, QDateTime::currentMSecsSinceEpoch());
    document[kRevisionKey] = revision_;
    const QByteArray text = QByteArray::fromStdString(document.dump(-1, ' ', false, SettingsDocument::error_handler_t::replace));

    const KeyringAnswer answer = co_await askKeyring(true, text);
    if (answer.outcome == KeyringAnswer::Outcome::value) {
        fallback_.remove();  // the keyring holds the latest document now
        noteBackend(false, {});
        co_return;
    }
    fallback_.write(text);
    noteBackend(true, answer.error);
}

}  // namespace tocko
