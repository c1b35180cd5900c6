#pragma once
// Everything that can be said about a .tocko archive before anything is written: the checks of
// an import, in their fixed order.

#include "app/packs/pack_archive.h"
#include "app/packs/pack_manifest.h"

#include <QByteArray>
#include <QString>

namespace tocko {

struct PackInspection {
    PackArchive archive;
    PackManifest manifest;
    QString prefix;  // the manifest entry's name before "manifest.json"
    QString id;
};

// Throws PackImportException with the message of the first failed check: size of the archive,
// zip decoding, unpacked size, the single manifest entry, its JSON, the manifest's rules, then
// the name of every entry. An import and `tocko-pack check` both run exactly this.
PackInspection inspectPackArchive(const QByteArray& bytes);
// The checks that follow the decoding (the manifest entry, its JSON, its rules, the entry names)
// on an archive already decoded. A sound entry needs only its first bytes here; an entry whose
// name ends in "manifest.json" needs all of them.
PackInspection inspectDecodedArchive(PackArchive archive);

}  // namespace tocko
