#include "app/packs/pack_manifest.h"

#include "app/catalog/sound_pack.h"

#include <QRegularExpression>

namespace tocko {

namespace {

constexpr int kMaxManifestDepth = 64;

struct TooDeep {};

}  // namespace

std::optional<PackManifest> parseManifest(const QByteArray& bytes) {
    const auto limitDepth = [](int depth, PackManifest::parse_event_t, PackManifest&) {
        if (depth > kMaxManifestDepth) throw TooDeep{};
        return true;
    };
    try {
        PackManifest value = PackManifest::parse(bytes.cbegin(), bytes.cend(), limitDepth, false);
        if (value.is_object()) return value;
    } catch (const TooDeep&) {
    }
    return std::nullopt;
}

QString manifestText(const PackManifest& value) {
    return QString::fromStdString(value.get_ref<const std::string&>());
}

bool isBlankSound(const PackManifest& value) {
    return value.is_null() || (value.is_string() && manifestText(value).trimmed().isEmpty());
}

std::optional<QString> firstPressSound(const PackManifest& sounds) {
    for (const QString& category : sound::kKeyCategories) {
        const auto entry = sounds.find(category.toStdString());
        if (entry == sounds.end() || !entry->is_object()) continue;
        const auto down = entry->find("down");
        if (down != entry->end() && down->is_string() && !isBlankSound(*down))
            return manifestText(*down);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> parsePackColor(const QString& text) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    return 0xFF000000u | text.mid(1).toUInt(nullptr, 16);
}

QString formatPackColor(std::uint32_t argb) {
    return u'#' + QStringLiteral("%1").arg(argb & 0xFFFFFFu, 6, 16, QChar(u'0')).toUpper();
}

}  // namespace tocko
