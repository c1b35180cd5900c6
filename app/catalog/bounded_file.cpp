#include "app/catalog/bounded_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tocko {

QByteArray readBoundedFile(const QString& path, qint64 maxBytes) {
    using Reason = BoundedReadError::Reason;
    const auto fail = [&](Reason reason, const QString& why) {
        return BoundedReadError(reason, (path + QStringLiteral(": ") + why).toStdString());
    };
    const auto tooLarge = [&] { return fail(Reason::tooLarge, QStringLiteral("larger than %1 bytes").arg(maxBytes)); };

    const QFileInfo info(path);
    if (!info.exists()) throw fail(Reason::missing, QStringLiteral("no such file"));
    // Before opening: opening a named pipe would wait for a writer.
    if (!info.isFile()) throw fail(Reason::unreadable, QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) throw fail(Reason::unreadable, file.errorString());
    if (file.size() > maxBytes) throw tooLarge();

    // The size of the open file may still grow: read one byte past the bound at most, and refuse
    // when that byte arrives.
    QByteArray data(std::min(file.size(), maxBytes) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (filled > maxBytes) throw tooLarge();
            data.resize(std::min<qint64>(std::max<qint64>(filled * 2, 65536), maxBytes + 1));
        }
        const qint64 read = file.read(data.data() + filled, data.size() - filled);
        if (read < 0) throw fail(Reason::unreadable, file.errorString());
        if (read == 0) break;
        filled += read;
    }
    data.truncate(filled);
    return data;
}

}  // namespace tocko
