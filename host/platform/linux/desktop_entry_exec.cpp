#include "host/platform/linux/desktop_entry_exec.h"

namespace tocko::host::linux_backend {

namespace {
const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString kEscapedInQuotes = QStringLiteral("\"`$\\");

bool needsQuotes(const QString& argument) {
    if (argument.isEmpty()) return true;
    for (QChar c : argument)
        if (kReserved.contains(c)) return true;
    return false;
}

QString quoted(const QString& argument) {
    QString out = QStringLiteral("\"");
    for (QChar c : argument) {
        if (kEscapedInQuotes.contains(c)) out += u'\\';
        out += c;
    }
    return out + u'"';
}

// The general string-value escapes are undone before the Exec quoting rule is applied, so they
// are applied last here; '%' starts a field code and is doubled.
QString escapedStringValue(const QString& commandLine) {
    QString out;
    for (QChar c : commandLine) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '%': out += QStringLiteral("%%"); break;
        default: out += c;
        }
    }
    return out;
}
}  // namespace

QString desktopEntryExecValue(const QString& program, const QStringList& arguments) {
    QStringList words{quoted(program)};
    for (const QString& argument : arguments)
        words << (needsQuotes(argument) ? quoted(argument) : argument);
    return escapedStringValue(words.join(u' '));
}

}  // namespace tocko::host::linux_backend
