#include "app/packs/pack_safe_path.h"

#include "app/packs/pack_import_exception.h"

#include <QStringList>

namespace tocko {

QString withForwardSlashes(const QString& path) {
    QString result = path;
    result.replace(u'\\', u'/');
    return result;
}

bool isSafeRelative(const QString& path) {
    if (path.startsWith(u'/')) return false;
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 0x80)
        return false;
    const QStringList segments = path.split(u'/');
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == QStringLiteral("..")) return false;
    }
    return true;
}

QString safeRelative(const QString& path) {
    const QString forward = withForwardSlashes(path);
    if (!isSafeRelative(forward))
        throw PackImportException(QStringLiteral("The pack contains an unsafe path."));
    return forward;
}

QString installedName(const QString& entryName, const QString& prefix) {
    return safeRelative(entryName.startsWith(prefix) ? entryName.mid(prefix.size()) : entryName);
}

}  // namespace tocko
