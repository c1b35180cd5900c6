// The profile record's JSON form.

#include "app/settings/tocko_profile.h"

#include <gtest/gtest.h>

namespace tocko {
namespace {

using Json = nlohmann::ordered_json;

Json completeProfile() {
    return Json::parse(R"({"id":"profile-1700000000000000","name":"Work","packId":"topre-classic","volume":0.4,)"
                       R"("toneX":1,"toneY":0.2,"spatial":false,"volumeVariation":true,"pitchVariation":0.5,)"
                       R"("pitchVariationEnabled":false})");
}

TEST(TockoProfileJson, WritesElevenKeysInOrderWithTheColourUnsigned) {
    TockoProfile profile = *TockoProfile::fromJson(completeProfile());
    EXPECT_EQ(profile.tuning.toneX, 1.0);
    EXPECT_EQ(profile.toJson().dump(),
              R"({"id":"profile-1700000000000000","name":"Work","packId":"topre-classic","volume":0.4,"toneX":1.0,)"
              R"("toneY":0.2,"spatial":false,"volumeVariation":true,"pitchVariation":0.5,"pitchVariationEnabled":false,)"
              R"("color":4280439295})");
    EXPECT_EQ(TockoProfile::fromJson(profile.toJson()), profile);
}

TEST(TockoProfileJson, ColourReading) {
    const struct {
        const char* name;
        Json color;
        std::uint32_t expected;
    } cases[] = {
        {"absent", Json(), kDefaultProfileColor},  // (erased below)
        {"null", Json(nullptr), kDefaultProfileColor},
        {"pack_red", Json(4292437349u), 0xFFD96565u},
        {"fraction_truncated", Json(4292437349.75), 0xFFD96565u},
        {"high_bits_dropped", Json(0x1FFD96565ll), 0xFFD96565u},
        {"negative_keeps_low_bits", Json(-1), 0xFFFFFFFFu},
        {"text_ignored", Json("#D96565"), kDefaultProfileColor},
    };
    for (const auto& c : cases) {
        Json json = completeProfile();
        if (std::string(c.name) != "absent") json["color"] = c.color;
        const auto profile = TockoProfile::fromJson(json);
        ASSERT_TRUE(profile) << c.name;
        EXPECT_EQ(profile->color, c.expected) << c.name;
    }
}

TEST(TockoProfileJson, RefusesMissingOrMistypedRequiredMembers) {
    const std::pair<const char*, Json> broken[] = {
        {"volume", "loud"}, {"id", 7}, {"name", nullptr}, {"packId", Json::array()}, {"toneY", true},
        {"spatial", 1}, {"volumeVariation", "yes"}, {"pitchVariationEnabled", 0.0}, {"pitchVariation", "0.5"},
    };
    for (const auto& [key, value] : broken) {
        Json json = completeProfile();
        json[key] = value;
        EXPECT_FALSE(TockoProfile::fromJson(json)) << key;
        json.erase(key);
        EXPECT_FALSE(TockoProfile::fromJson(json)) << key << " missing";
    }
    EXPECT_FALSE(TockoProfile::fromJson(Json::array()));
}

TEST(TockoProfileCopy, ReplacesOnlyWhatIsGiven) {
    const TockoProfile profile = *TockoProfile::fromJson(completeProfile());
    const TockoProfile renamed = profile.copyWith(std::nullopt, QString("Home"));
    EXPECT_EQ(renamed.name, "Home");
    EXPECT_EQ(renamed.copyWith(std::nullopt, profile.name), profile);
    const TockoProfile other = profile.copyWith(QString("profile-2"), std::nullopt, 0xFF72B8C8u);
    EXPECT_EQ(other.id, "profile-2");
    EXPECT_EQ(other.color, 0xFF72B8C8u);
    EXPECT_EQ(other.copyWith(profile.id, std::nullopt, profile.color), profile);
}

}  // namespace
}  // namespace tocko
