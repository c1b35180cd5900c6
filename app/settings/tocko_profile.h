#pragma once
// A profile: a named, coloured snapshot of a complete sound set-up.

#include "app/catalog/sound_tuning.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace tocko {

inline constexpr std::uint32_t kDefaultProfileColor = 0xFF2251FFu;

// The eight choices of the colour dialogs, in their order.
inline constexpr std::array<std::uint32_t, 8> kProfilePalette = {
    0xFF2251FFu, 0xFFD96565u, 0xFFA8866Au, 0xFF252832u, 0xFFEAD9BDu, 0xFF72B8C8u, 0xFFF3A04Bu, 0xFFF0AFC8u,
};

// Immutable by convention: a change makes a new record that replaces the old one in its place.
struct TockoProfile {
    QString id;  // "profile-" and the microseconds since the epoch at creation
    QString name;
    QString packId;
    SoundTuning tuning;                          // stored flat, its variation as "volumeVariation"
    std::uint32_t color = kDefaultProfileColor;  // ARGB

    // The eleven keys in field order; "color" as an unsigned 32-bit number.
    nlohmann::ordered_json toJson() const;
    // None when a required member is missing or of another type. "color" is optional: a number's
    // integer part keeps its low 32 bits; anything else reads as kDefaultProfileColor.
    static std::optional<TockoProfile> fromJson(const nlohmann::ordered_json& json);
    // A copy with each given value replaced; the sound fields stay as they are.
    TockoProfile copyWith(std::optional<QString> id = std::nullopt, std::optional<QString> name = std::nullopt,
                          std::optional<std::uint32_t> color = std::nullopt) const;

    bool operator==(const TockoProfile&) const = default;
};

}  // namespace tocko
