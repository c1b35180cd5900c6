#include "app/packs/pack_import_mark.h"

#include "app/packs/pack_manifest_validator.h"

#include <QRegularExpression>

namespace tocko {

PackManifest importMarkJson(const ImportMark& mark) {
    return {{"digest", mark.digest.toStdString()}, {"ownId", mark.ownId.toStdString()}};
}

std::optional<ImportMark> importMarkOf(const PackManifest& manifest) {
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{16}")));
    const auto mark = manifest.find("imported");
    if (mark == manifest.end() || !mark->is_object()) return std::nullopt;
    const auto digest = mark->find("digest");
    const auto ownId = mark->find("ownId");
    if (digest == mark->end() || !digest->is_string() || !hex.match(manifestText(*digest)).hasMatch()) return std::nullopt;
    if (ownId == mark->end() || !isPackId(&*ownId)) return std::nullopt;
    return ImportMark{manifestText(*digest), manifestText(*ownId)};
}

}  // namespace tocko
