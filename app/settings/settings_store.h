#pragma once
// SecureSettingsStore: the settings document in the user's keyring under "tocko.settings", or in
// a private file while the keyring cannot take it. Each stored copy carries a revision, so the
// two can never disagree in a way that loses a change: the newer copy wins.

#include "app/catalog/message_exception.h"
#include "app/settings/keyring_access.h"
#include "app/settings/secure_storage_file.h"
#include "app/settings/settings_document.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tocko {

// A failure of the storage itself (the private file could not be read or written).
class SettingsStorageError : public MessageException<SettingsStorageError> {
public:
    using MessageException::MessageException;
};

class SecureSettingsStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kKey = "tocko.settings";
    // The member that carries a stored copy's revision; read() hands the document back without it.
    static constexpr const char* kRevisionKey = "revision";

    // The "TockoTap" keyring service with the fallback file at SecureStorageFile::defaultPath().
    explicit SecureSettingsStore(QObject* parent = nullptr);
    SecureSettingsStore(const QString& service, const QString& fallbackPath, QObject* parent = nullptr);
    SecureSettingsStore(std::unique_ptr<KeyringAccess> keyring, const QString& fallbackPath, QObject* parent = nullptr);
    ~SecureSettingsStore() override;

    // The newer of the keyring's and the file's copy; none when neither holds a JSON object. A
    // newer copy in the file is written back to the keyring when the keyring answers. Throws
    // SettingsStorageError only when the keyring does not serve and the file cannot be read.
    QCoro::Task<std::optional<SettingsDocument>> read();

    // Stores the document as compact JSON with a new revision, replacing what was there. Saves
    // run one after the other in the order they were called, so the document saved last is the
    // one that stays. When the keyring refuses or does not answer within a few seconds, the
    // document goes to the private file and the log says so; a keyring that once did not answer
    // is not asked again in this run, so no later save (the one at quit) waits for it.
    // Throws SettingsStorageError when the file cannot be written either.
    QCoro::Task<void> save(SettingsDocument document);

    // Whether the latest copy went to (or came from) the private file.
    bool usesFallbackFile() const { return usingFile_; }

signals:
    void saveFinished();

private:
    QCoro::Task<KeyringAnswer> askKeyring(bool write, QByteArray value = {});
    void noteBackend(bool file, const QString& reason);

    std::unique_ptr<KeyringAccess> keyring_;
    SecureStorageFile fallback_;
    bool keyringSilent_ = false;
    bool usingFile_ = false;
    qint64 revision_ = 0;
    quint64 nextTurn_ = 0;
    quint64 currentTurn_ = 0;
};

}  // namespace tocko
