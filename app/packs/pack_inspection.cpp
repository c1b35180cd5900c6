#include "app/packs/pack_inspection.h"

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_manifest_validator.h"
#include "app/packs/pack_safe_path.h"

namespace tocko {

PackInspection inspectPackArchive(const QByteArray& bytes) {
    if (bytes.size() > kPackSizeLimit)
        throw PackImportException(QStringLiteral("Tocko packs must be 25 MB or smaller."));
    return inspectDecodedArchive(PackArchive::decode(bytes));
}

PackInspection inspectDecodedArchive(PackArchive archive) {
    PackInspection result{std::move(archive), {}, {}, {}};

    static const QString manifestName = QStringLiteral("manifest.json");
    const PackArchiveEntry* manifestEntry = nullptr;
    for (const PackArchiveEntry& entry : result.archive.files()) {
        if (!entry.name.endsWith(manifestName)) continue;
        if (manifestEntry) throw PackImportException(QStringLiteral("The pack is missing manifest.json."));
        manifestEntry = &entry;
    }
    if (!manifestEntry) throw PackImportException(QStringLiteral("The pack is missing manifest.json."));
    result.prefix = manifestEntry->name.chopped(manifestName.size());

    std::optional<PackManifest> manifest = parseManifest(manifestEntry->data);
    if (!manifest) throw PackImportException(QStringLiteral("The pack manifest is invalid."));
    result.manifest = std::move(*manifest);

    validateManifest(result.manifest, result.archive, result.prefix);
    // Every entry is written to disk, so every entry name is judged, not only the manifest's paths.
    for (const PackArchiveEntry& entry : result.archive.files()) installedName(entry.name, result.prefix);
    result.id = manifestText(result.manifest["id"]);
    return result;
}

}  // namespace tocko
