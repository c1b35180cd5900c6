#pragma once
// What the manifest of a pack imported from another format says of where it came from: a digest
// of the source pack's config and recordings, and an id of its own (from its name and that
// digest) for when the source's id is taken by another pack.

#include "app/packs/pack_manifest.h"

#include <QString>

#include <optional>

namespace tocko {

struct ImportMark {
    QString digest;  // 16 lower-case hexadecimal digits
    QString ownId;   // a pack id
};

// The manifest member "imported" that holds the mark.
PackManifest importMarkJson(const ImportMark& mark);
// The mark of a manifest; none for a pack made as a .tocko or a mark that does not read.
std::optional<ImportMark> importMarkOf(const PackManifest& manifest);

}  // namespace tocko
