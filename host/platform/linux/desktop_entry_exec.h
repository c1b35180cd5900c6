#pragma once
// The Exec value of a desktop entry for a program and its arguments, written so that any path
// (spaces, quotes, dollar signs, backslashes, percent signs, line breaks, non-ASCII) reaches the
// launcher unchanged under the Desktop Entry quoting rules.

#include <QString>
#include <QStringList>

namespace tocko::host::linux_backend {

// The program is always quoted; an argument only when it holds a reserved character. The result
// is already escaped as a desktop entry string value, ready to follow "Exec=".
QString desktopEntryExecValue(const QString& program, const QStringList& arguments);

}  // namespace tocko::host::linux_backend
