#pragma once
// Relative paths from a pack (sound paths of the manifest, entry names of the archive) before
// they are looked up or written below a pack folder.

#include <QString>

namespace tocko {

// The path with "\" turned into "/"; the separator form every other check works on.
QString withForwardSlashes(const QString& path);

// True when the "/"-separated path stays below the folder it is joined to: not absolute, no
// drive letter, no empty and no ".." segment.
bool isSafeRelative(const QString& path);

// The path with forward slashes; throws PackImportException("The pack contains an unsafe path.")
// when it is not safe.
QString safeRelative(const QString& path);

// Where an archive entry is written below the pack folder: its name without the pack prefix when
// it begins with it, made safe (throws like safeRelative).
QString installedName(const QString& entryName, const QString& prefix);

}  // namespace tocko
