#pragma once
// The loudness of a pack, measured on what its letter keys play (most of what anyone types), and
// the gain that levels it, kept in the manifest's "gain": a positive number the engine multiplies
// every stroke of the pack by.

#include "app/catalog/sound_pack.h"
#include "app/packs/pack_archive.h"
#include "app/packs/pack_manifest.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace tocko {

inline constexpr const char* kManifestGain = "gain";

// The manifest's "gain" when it is a finite number within the range a leveller would set; none
// otherwise (older manifests have none).
std::optional<double> manifestGain(const PackManifest& manifest);

// The integrated loudness (LUFS) of the letters' presses and releases as a manifest maps them;
// `file` gives a file's bytes by its path relative to the manifest and throws for a missing one.
// Silent sounds and sounds that cannot be decoded count as silent strokes.
double manifestLoudness(const PackManifest& manifest, const std::function<QByteArray(const QString&)>& file);

// The gain that levels a pack this program writes, from the entries it is about to archive.
double levellingGain(const PackManifest& manifest, const std::vector<PackArchiveEntry>& entries);

// The same for a pack record: a built-in pack's files below `assetsFolder`, a custom pack's in its
// folder.
double packLoudness(const SoundPack& pack, const QString& assetsFolder);

}  // namespace tocko
