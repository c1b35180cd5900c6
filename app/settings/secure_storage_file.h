#pragma once
// The stand-in for the keyring when no keyring service answers: one file readable and writable by
// the user only (mode 0600), replaced atomically on every write.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tocko {

class SecureStorageFile {
public:
    explicit SecureStorageFile(const QString& path);

    // "settings.json" in the user's configuration folder (QStandardPaths::AppConfigLocation).
    static QString defaultPath();

    const QString& path() const { return path_; }

    // A settings document is a few kilobytes; a file larger than this holds none.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    // None when there is no file; throws SettingsStorageError when it exists but cannot be read
    // or holds more than kMaxBytes (refused without reading it).
    std::optional<QByteArray> read() const;
    // Throws SettingsStorageError; the previous content stays whole when a write fails.
    void write(const QByteArray& value) const;
    void remove() const;

private:
    QString path_;
};

}  // namespace tocko
