#pragma once
// The install-time checks of a manifest against its archive, in their fixed order.

#include "app/packs/pack_archive.h"
#include "app/packs/pack_manifest.h"

#include <QString>

namespace tocko {

// How much of a sound file the checks read: the RIFF header that names it a WAV.
inline constexpr qsizetype kSoundCheckBytes = 12;

// Whether the value is a pack id: a string of 3 to 48 lower-case letters, digits and hyphens, not
// starting with a hyphen.
bool isPackId(const PackManifest* value);

// Throws PackImportException with the message of the first rule the manifest breaks. Sound paths
// are relative to `prefix`, the part of the manifest entry's name before "manifest.json".
void validateManifest(const PackManifest& manifest, const PackArchive& archive, const QString& prefix);

}  // namespace tocko
