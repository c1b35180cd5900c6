#include "app/settings/tocko_profile.h"

#include <cmath>

namespace tocko {

namespace {

using Json = nlohmann::ordered_json;

struct Missing {};

const Json& required(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw Missing{};
    return *it;
}

QString text(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_string()) throw Missing{};
    return QString::fromStdString(value.get<std::string>());
}

double number(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_number()) throw Missing{};
    return value.get<double>();
}

bool flag(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_boolean()) throw Missing{};
    return value.get<bool>();
}

std::uint32_t lowBits(const Json& value) {
    if (value.is_number_unsigned()) return std::uint32_t(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::uint32_t(value.get<std::int64_t>());
    const double whole = std::trunc(value.get<double>());
    if (!std::isfinite(whole)) return kDefaultProfileColor;
    const double wrapped = std::fmod(whole, 4294967296.0);
    return std::uint32_t(std::int64_t(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
}

}  // namespace

Json TockoProfile::toJson() const {
    return {
        {"id", id.toStdString()},
        {"name", name.toStdString()},
        {"packId", packId.toStdString()},
        {"volume", tuning.volume},
        {"toneX", tuning.toneX},
        {"toneY", tuning.toneY},
        {"spatial", tuning.spatial},
        {"volumeVariation", tuning.variation},
        {"pitchVariation", tuning.pitchVariation},
        {"pitchVariationEnabled", tuning.pitchVariationEnabled},
        {"color", color},
    };
}

std::optional<TockoProfile> TockoProfile::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    try {
        TockoProfile profile;
        profile.id = text(json, "id");
        profile.name = text(json, "name");
        profile.packId = text(json, "packId");
        profile.tuning.volume = number(json, "volume");
        profile.tuning.toneX = number(json, "toneX");
        profile.tuning.toneY = number(json, "toneY");
        profile.tuning.spatial = flag(json, "spatial");
        profile.tuning.variation = flag(json, "volumeVariation");
        profile.tuning.pitchVariation = number(json, "pitchVariation");
        profile.tuning.pitchVariationEnabled = flag(json, "pitchVariationEnabled");
        const auto color = json.find("color");
        if (color != json.end() && color->is_number()) profile.color = lowBits(*color);
        return profile;
    } catch (const Missing&) {
        return std::nullopt;
    }
}

TockoProfile TockoProfile::copyWith(std::optional<QString> newId, std::optional<QString> newName,
                                    std::optional<std::uint32_t> newColor) const {
    TockoProfile copy = *this;
    if (newId) copy.id = std::move(*newId);
    if (newName) copy.name = std::move(*newName);
    if (newColor) copy.color = *newColor;
    return copy;
}

}  // namespace tocko
