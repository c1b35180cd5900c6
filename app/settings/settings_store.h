#pragma once
// SecureSettingsStore: the settings document in the user's keyring under "tocko.settings", or in
// a private file when no keyring service answers.

#include "app/catalog/message_exception.h"
#include "app/settings/secure_storage_file.h"
#include "app/settings/settings_document.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tocko {

// A failure of the storage itself (the keyring refused, the file could not be written).
class SettingsStorageError : public MessageException<SettingsStorageError> {
public:
    using MessageException::MessageException;
};

class SecureSettingsStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kKey = "tocko.settings";

    // The "TockoTap" keyring service with the fallback file at SecureStorageFile::defaultPath().
    explicit SecureSettingsStore(QObject* parent = nullptr);
    SecureSettingsStore(const QString& service, const QString& fallbackPath, QObject* parent = nullptr);

    // The stored document; none when nothing is stored, or the text is not a JSON object.
    // Throws SettingsStorageError when the storage fails.
    QCoro::Task<std::optional<SettingsDocument>> read();

    // Stores the document as compact JSON, replacing what was there. Saves run one after the
    // other in the order they were called, so the document saved last is the one that stays.
    // Throws SettingsStorageError.
    QCoro::Task<void> save(SettingsDocument document);

    // Whether the keyring has been found missing and the file is used instead.
    bool usesFallbackFile() const { return keyringMissing_; }

signals:
    void saveFinished();

private:
    QCoro::Task<std::optional<QByteArray>> readValue();
    QCoro::Task<void> writeValue(QByteArray value);

    QString service_;
    SecureStorageFile fallback_;
    bool keyringMissing_ = false;
    quint64 nextTurn_ = 0;
    quint64 currentTurn_ = 0;
};

}  // namespace tocko
