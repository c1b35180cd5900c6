#include "app/settings/secure_storage_file.h"

#include "app/catalog/bounded_file.h"
#include "app/settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tocko {

SecureStorageFile::SecureStorageFile(const QString& path) : path_(path) {}

QString SecureStorageFile::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.json");
}

std::optional<QByteArray> SecureStorageFile::read() const {
    try {
        return readBoundedFile(path_, kMaxBytes);
    } catch (const BoundedReadError& error) {
        if (error.reason() == BoundedReadError::Reason::missing) return std::nullopt;
        throw SettingsStorageError(QStringLiteral("Could not read %1").arg(QString::fromUtf8(error.what())));
    }
}

void SecureStorageFile::write(const QByteArray& value) const {
    const QString folder = QFileInfo(path_).path();
    if (!QDir().mkpath(folder))
        throw SettingsStorageError(QStringLiteral("Could not create %1").arg(folder));
    QSaveFile file(path_);
    // The mode is set on the temporary file before the value goes in, so the value is never
    // readable by others, not even for a moment.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(value) == value.size() && file.commit();
    if (!written) throw SettingsStorageError(QStringLiteral("Could not write %1: %2").arg(path_, file.errorString()));
}

void SecureStorageFile::remove() const { QFile::remove(path_); }

}  // namespace tocko
