#pragma once
// Turns the manifest of an installed pack into its SoundPack record.

#include "app/packs/pack_manifest.h"
#include "app/catalog/sound_pack.h"

#include <QString>

namespace tocko {

// The folder's "manifest.json"; throws PackImportException("The installed pack metadata is
// invalid.") when it cannot be read or is not a JSON object.
PackManifest readManifestFile(const QString& path);

// The custom pack of `folder`, with the sound mapping of its manifest. Throws PackImportException
// when the manifest lacks a required member, maps no press sound, or names a missing file.
SoundPackPtr packFromManifest(const PackManifest& manifest, const QString& folder);

}  // namespace tocko
