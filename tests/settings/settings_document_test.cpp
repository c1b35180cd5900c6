// Restoring stored settings documents by their rules, and the document every write stores.

#include "app/settings/settings_document.h"

#include <gtest/gtest.h>

#include <functional>

namespace tocko {
namespace {

using Json = SettingsDocument;

struct Restore {
    const char* name;
    const char* stored;
    std::function<void(TockoSettings&)> expected;  // the changes from the defaults
};

TockoProfile homeProfile() {
    return *TockoProfile::fromJson(Json::parse(
        R"({"id":"profile-1","name":"Home","packId":"topre-classic","volume":0.4,"toneX":0.1,"toneY":0.2,)"
        R"("spatial":false,"volumeVariation":true,"pitchVariation":0.5,"pitchVariationEnabled":false})"));
}

const std::vector<Restore>& restores() {
    static const std::vector<Restore> cases = {
        {"empty_object", "{}", [](TockoSettings&) {}},
        {"everything_stored",
         R"({"settingsVersion":4,"selected":3,"selectedPackId":"gateron-turquoise-tealios","enabled":false,)"
         R"("spatial":false,"variation":false,"mouse":true,"startOnStartup":false,"autoCheckUpdates":false,)"
         R"("volume":0.8,"toneX":0.1,"toneY":0.9,"pitchVariation":0.5,"vibration":0.6,"mouseVolume":0.7,)"
         R"("pitchVariationEnabled":false,"vibrationEnabled":false,"tuningProfiles":{"novelkeys-cream":)"
         R"({"volume":0.3,"toneX":0.4,"toneY":0.5}},"profiles":[],"activeProfileId":"profile-9","studioInitialized":true})",
         [](TockoSettings& s) {
             s.selected = 3;
             s.enabled = s.tuning.spatial = s.tuning.variation = false;
             s.mouse = true;
             s.startOnStartup = s.autoCheckUpdates = false;
             s.tuning.volume = 0.8, s.tuning.toneX = 0.1, s.tuning.toneY = 0.9, s.tuning.pitchVariation = 0.5,
             s.vibration = 0.6, s.mouseVolume = 0.7;
             s.tuning.pitchVariationEnabled = s.vibrationEnabled = false;
             s.tuningProfiles.insert("novelkeys-cream", {0.3, 0.4, 0.5});
             s.activeProfileId = "profile-9";
             s.studioInitialized = true;
         }},
        {"version_3_forces_mouse_off", R"({"settingsVersion":3,"mouse":true,"enabled":false})",
         [](TockoSettings& s) { s.enabled = false; }},
        {"version_4_keeps_mouse_on", R"({"settingsVersion":4,"mouse":true})", [](TockoSettings& s) { s.mouse = true; }},
        {"no_version_forces_mouse_off", R"({"mouse":true})", [](TockoSettings&) {}},
        {"legacy_tone", R"({"warmth":0.1,"brightness":0.9})",
         [](TockoSettings& s) { s.tuning.toneX = 0.1, s.tuning.toneY = 0.9; }},
        {"tone_wins_over_legacy", R"({"toneX":0.3,"warmth":0.1,"brightness":0.9})",
         [](TockoSettings& s) { s.tuning.toneX = 0.3, s.tuning.toneY = 0.9; }},
        {"integers_are_numbers", R"({"volume":1,"toneX":0})",
         [](TockoSettings& s) { s.tuning.volume = 1, s.tuning.toneX = 0; }},
        {"out_of_range_kept_as_stored", R"({"volume":3.5,"pitchVariation":-1})",
         [](TockoSettings& s) { s.tuning.volume = 3.5, s.tuning.pitchVariation = -1; }},
        {"pack_id_wins_over_index", R"({"selected":5,"selectedPackId":"novelkeys-cream"})",
         [](TockoSettings& s) { s.selected = 0; }},
        {"unknown_pack_id_uses_index", R"({"selected":5,"selectedPackId":"my-custom-pack"})",
         [](TockoSettings& s) { s.selected = 5; }},
        {"index_beyond_built_in_packs", R"({"selected":25})", [](TockoSettings&) {}},
        {"index_21_refused", R"({"selected":21})", [](TockoSettings&) {}},
        {"negative_index", R"({"selected":-1})", [](TockoSettings&) {}},
        {"fractional_index", R"({"selected":3.5})", [](TockoSettings&) {}},
        {"tuning_with_only_brightness", R"({"tuningProfiles":{"topre-classic":{"brightness":0.9}}})",
         [](TockoSettings& s) {
             s.tuningProfiles.insert("topre-classic", {std::nullopt, std::nullopt, 0.9});
         }},
        {"tuning_members_of_other_shapes_skipped",
         R"({"tuningProfiles":{"a":3,"b":{"volume":"loud","toneX":0.2},"c":[1]}})",
         [](TockoSettings& s) {
             s.tuningProfiles.insert("b", {std::nullopt, 0.2, std::nullopt});
         }},
        {"tuning_not_an_object", R"({"tuningProfiles":[1,2],"enabled":false})",
         [](TockoSettings& s) { s.enabled = false; }},
        {"unreadable_profiles_skipped",
         R"({"profiles":[{"id":"profile-0","name":"Bad","packId":"x","volume":"loud","toneX":0,"toneY":0,)"
         R"("spatial":true,"volumeVariation":true,"pitchVariation":0,"pitchVariationEnabled":true},7,)"
         R"({"id":"profile-1","name":"Home","packId":"topre-classic","volume":0.4,"toneX":0.1,"toneY":0.2,)"
         R"("spatial":false,"volumeVariation":true,"pitchVariation":0.5,"pitchVariationEnabled":false}]})",
         [](TockoSettings& s) { s.profiles = {homeProfile()}; }},
        {"active_id_kept_without_profile", R"({"activeProfileId":"profile-404"})",
         [](TockoSettings& s) { s.activeProfileId = "profile-404"; }},
        {"studio_initialized_only_when_true", R"({"studioInitialized":1,"enabled":false})",
         [](TockoSettings& s) { s.enabled = false; }},
        {"nulls_keep_defaults", R"({"enabled":null,"volume":null,"activeProfileId":null,"settingsVersion":null})",
         [](TockoSettings&) {}},
        // A null counts as absent wherever it stands, so every stored value after it still restores.
        {"nulls_before_stored_values",
         R"({"settingsVersion":4,"selected":null,"selectedPackId":null,"tuningProfiles":null,"profiles":null,)"
         R"("studioInitialized":null,"enabled":null,"spatial":false,"mouse":null,"startOnStartup":null,)"
         R"("volume":null,"toneX":null,"warmth":null,"toneY":0.4,"pitchVariation":null,"vibration":0.6,)"
         R"("pitchVariationEnabled":null,"vibrationEnabled":false})",
         [](TockoSettings& s) {
             s.tuning.spatial = false, s.tuning.toneY = 0.4, s.vibration = 0.6, s.vibrationEnabled = false;
         }},
        // A mistyped member stops the restore: what came before it stays, the rest keeps defaults.
        {"text_volume_stops",
         R"({"enabled":false,"mouse":true,"settingsVersion":4,"volume":"loud","toneX":0.1,"vibrationEnabled":false})",
         [](TockoSettings& s) { s.enabled = false, s.mouse = true; }},
        {"number_in_enabled_stops", R"({"selected":3,"enabled":1,"spatial":false})",
         [](TockoSettings& s) { s.selected = 3; }},
        {"fractional_version_stops_everything", R"({"settingsVersion":4.5,"selected":3,"enabled":false})",
         [](TockoSettings&) {}},
        {"numeric_active_id_stops",
         R"({"activeProfileId":5,"studioInitialized":true,"tuningProfiles":{"a":{"volume":0.1}}})",
         [](TockoSettings& s) {
             s.tuningProfiles.insert("a", {0.1, std::nullopt, std::nullopt});
         }},
        {"text_mouse_stops_at_version_4",
         R"({"settingsVersion":4,"variation":false,"mouse":"on","startOnStartup":false})",
         [](TockoSettings& s) { s.tuning.variation = false; }},
        {"text_mouse_ignored_below_version_4", R"({"settingsVersion":2,"mouse":"on","startOnStartup":false})",
         [](TockoSettings& s) { s.startOnStartup = false; }},
        {"quiet_rules_and_shortcut",
         R"({"quietWhileFullscreen":false,"quietPrograms":["zoom","obs"],"quietInPasswordFields":false,"muteShortcut":""})",
         [](TockoSettings& s) {
             s.quietWhileFullscreen = false, s.quietPrograms = {"zoom", "obs"}, s.quietInPasswordFields = false;
             s.muteShortcut.clear();
         }},
        {"quiet_programs_skip_other_names", R"({"quietPrograms":["zoom",3,"","zoom",null,"mpv"]})",
         [](TockoSettings& s) { s.quietPrograms = {"zoom", "mpv"}; }},
        {"quiet_programs_not_a_list_stops", R"({"vibrationEnabled":false,"quietPrograms":"zoom","quietInPasswordFields":false})",
         [](TockoSettings& s) { s.vibrationEnabled = false; }},
        {"numeric_shortcut_stops", R"({"quietWhileFullscreen":false,"muteShortcut":7})",
         [](TockoSettings& s) { s.quietWhileFullscreen = false; }},
        {"text_legacy_warmth_stops", R"({"volume":0.9,"warmth":"hot","toneY":0.5})",
         [](TockoSettings& s) { s.tuning.volume = 0.9; }},
        {"output_device_by_name", R"({"outputDevice":"USB Headset Analog Stereo","volume":0.2})",
         [](TockoSettings& s) { s.outputDevice = "USB Headset Analog Stereo", s.tuning.volume = 0.2; }},
        {"null_output_device_is_the_default", R"({"outputDevice":null,"enabled":false})",
         [](TockoSettings& s) { s.enabled = false; }},
        {"numeric_output_device_ignored_after_the_rest", R"({"outputDevice":3,"vibrationEnabled":false})",
         [](TockoSettings& s) { s.vibrationEnabled = false; }},
        {"audio_latency_lowest", R"({"audioLatency":"lowest","enabled":false})",
         [](TockoSettings& s) { s.audioLatency = audio::LatencyChoice::Lowest, s.enabled = false; }},
        {"audio_latency_safe", R"({"audioLatency":"safe"})",
         [](TockoSettings& s) { s.audioLatency = audio::LatencyChoice::Safe; }},
        {"unknown_audio_latency_keeps_the_default", R"({"audioLatency":"turbo","muteShortcut":""})",
         [](TockoSettings& s) { s.muteShortcut.clear(); }},
        {"numeric_audio_latency_ignored_after_the_rest", R"({"audioLatency":1,"quietWhileFullscreen":false})",
         [](TockoSettings& s) { s.quietWhileFullscreen = false; }},
    };
    return cases;
}

class SettingsRestoreTest : public ::testing::TestWithParam<Restore> {};

TEST_P(SettingsRestoreTest, RestoresTheLiveValues) {
    TockoSettings expected;
    GetParam().expected(expected);
    const TockoSettings restored = settingsFromDocument(Json::parse(GetParam().stored));
    EXPECT_EQ(restored, expected) << Json(settingsDocument(restored, "x")).dump() << "\n"
                                  << Json(settingsDocument(expected, "x")).dump();
}

INSTANTIATE_TEST_SUITE_P(Documents, SettingsRestoreTest, ::testing::ValuesIn(restores()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsRestore, SelectedPackIdOfACustomPackIsFoundInTheListGiven) {
    auto custom = std::make_shared<SoundPack>();
    custom->id = "my-pack";
    custom->origin = SoundPackOrigin::custom;
    std::vector<SoundPackPtr> packs(builtInPacks().begin(), builtInPacks().end());
    packs.push_back(custom);
    const Json stored = Json::parse(R"({"selected":21,"selectedPackId":"my-pack"})");
    EXPECT_EQ(settingsFromDocument(stored, packs).selected, 21);
    EXPECT_EQ(settingsFromDocument(stored).selected, kDefaultPackIndex);
    EXPECT_EQ(storedSelectedPackId(stored), QString("my-pack"));
    EXPECT_EQ(storedSelectedPackId(Json::parse(R"({"selectedPackId":3})")), std::nullopt);
}

TEST(SettingsDocumentWrite, DefaultsInTheFixedOrderWithVersion4) {
    TockoSettings settings;
    EXPECT_EQ(settingsDocument(settings, "akko-piano-pro").dump(),
              R"({"settingsVersion":4,"selected":12,"selectedPackId":"akko-piano-pro","enabled":true,"spatial":true,)"
              R"("variation":true,"mouse":false,"startOnStartup":true,"autoCheckUpdates":true,"volume":0.55,"toneX":0.72,)"
              R"("toneY":0.22,"pitchVariation":0.28,"vibration":0.35,"mouseVolume":0.35,"pitchVariationEnabled":true,)"
              R"("vibrationEnabled":true,"tuningProfiles":{},"profiles":[],"activeProfileId":null,"studioInitialized":false,)"
              R"("quietWhileFullscreen":true,"quietPrograms":[],"quietInPasswordFields":true,"muteShortcut":"Ctrl+Alt+M"})");
}

TEST(SettingsDocumentWrite, LegacyDocumentIsRewrittenWithoutLegacyKeysAndReadsBackTheSame) {
    const Json legacy = Json::parse(
        R"({"settingsVersion":3,"mouse":true,"warmth":0.1,"brightness":0.9,"tuningProfiles":{"topre-classic":{"brightness":0.4}},)"
        R"("profiles":[{"id":"profile-1","name":"Home","packId":"topre-classic","volume":0.4,"toneX":0.1,"toneY":0.2,)"
        R"("spatial":false,"volumeVariation":true,"pitchVariation":0.5,"pitchVariationEnabled":false,"color":4292437349}],)"
        R"("activeProfileId":"profile-1","studioInitialized":true})");
    const TockoSettings restored = settingsFromDocument(legacy);
    const Json written = settingsDocument(restored, "akko-piano-pro");
    const std::string text = written.dump();
    EXPECT_EQ(written["settingsVersion"], 4);
    EXPECT_EQ(written["mouse"], false);
    EXPECT_EQ(written["toneX"], 0.1);
    EXPECT_EQ(written["toneY"], 0.9);
    EXPECT_EQ(text.find("warmth"), std::string::npos);
    EXPECT_EQ(text.find("brightness"), std::string::npos);
    EXPECT_EQ(written["tuningProfiles"].dump(), R"({"topre-classic":{"toneY":0.4}})");
    EXPECT_EQ(written["profiles"][0]["color"], 4292437349u);
    EXPECT_EQ(settingsFromDocument(Json::parse(text)), restored);
}

TEST(SettingsDocumentWrite, ChosenOutputIsWrittenLastByNameAndReadsBack) {
    TockoSettings settings;
    settings.outputDevice = QStringLiteral("Büro – Lautsprecher");
    const Json written = settingsDocument(settings, "akko-piano-pro");
    EXPECT_EQ(std::prev(written.end()).key(), "outputDevice");
    EXPECT_EQ(written["outputDevice"], "Büro – Lautsprecher");
    EXPECT_EQ(settingsFromDocument(Json::parse(written.dump())).outputDevice, settings.outputDevice);
    EXPECT_FALSE(settingsDocument(TockoSettings{}, "akko-piano-pro").contains("outputDevice"))
        << "the system default is written as earlier versions wrote it: without the key";
}

TEST(SettingsDocumentWrite, AudioLatencyIsWrittenByItsKeyOnlyWhenNotTheDefault) {
    for (const auto choice : {audio::LatencyChoice::Lowest, audio::LatencyChoice::Safe}) {
        TockoSettings settings;
        settings.audioLatency = choice;
        const Json written = settingsDocument(settings, "akko-piano-pro");
        EXPECT_EQ(written["audioLatency"], std::string(audio::latencyChoiceKey(choice)));
        EXPECT_EQ(settingsFromDocument(Json::parse(written.dump())).audioLatency, choice);
    }
    EXPECT_FALSE(settingsDocument(TockoSettings{}, "akko-piano-pro").contains("audioLatency"))
        << "the default is written as earlier versions wrote it: without the key";
}

// A document as an earlier version stored it, byte for byte: the sound tuning of the settings and of
// its profile read into their fields under the stored names ("variation" in the settings,
// "volumeVariation" in a profile), and writing it back gives the same document.
TEST(SettingsDocumentStored, AnEarlierVersionsDocumentReadsAndWritesBackTheSame) {
    const std::string stored =
        R"({"settingsVersion":4,"selected":2,"selectedPackId":"gateron-ink-red","enabled":true,"spatial":false,)"
        R"("variation":false,"mouse":true,"startOnStartup":true,"autoCheckUpdates":false,"volume":0.61,)"
        R"("toneX":0.33,"toneY":0.44,"pitchVariation":0.17,"vibration":0.2,"mouseVolume":0.45,)"
        R"("pitchVariationEnabled":false,"vibrationEnabled":true,"tuningProfiles":{"novelkeys-cream":)"
        R"({"volume":0.61,"toneX":0.33,"toneY":0.44}},"profiles":[{"id":"profile-1700000000000000",)"
        R"("name":"Late night","packId":"novelkeys-cream","volume":0.25,"toneX":0.9,"toneY":0.1,"spatial":true,)"
        R"("volumeVariation":false,"pitchVariation":0.6,"pitchVariationEnabled":true,"color":4292437349}],)"
        R"("activeProfileId":"profile-1700000000000000","studioInitialized":true})";
    const TockoSettings settings = settingsFromDocument(Json::parse(stored));

    EXPECT_EQ(settings.tuning, (SoundTuning{.volume = 0.61,
                                            .toneX = 0.33,
                                            .toneY = 0.44,
                                            .spatial = false,
                                            .variation = false,
                                            .pitchVariation = 0.17,
                                            .pitchVariationEnabled = false}));
    EXPECT_EQ(settings.vibration, 0.2);
    EXPECT_EQ(settings.mouseVolume, 0.45);
    ASSERT_EQ(settings.profiles.size(), 1);
    EXPECT_EQ(settings.profiles[0].tuning, (SoundTuning{.volume = 0.25,
                                                        .toneX = 0.9,
                                                        .toneY = 0.1,
                                                        .spatial = true,
                                                        .variation = false,
                                                        .pitchVariation = 0.6,
                                                        .pitchVariationEnabled = true}));
    // Written back the same, with the later members (quiet rules, shortcut) at their defaults after it.
    const std::string written = settingsDocument(settings, "gateron-ink-red").dump();
    EXPECT_EQ(written, std::string(stored).substr(0, std::string(stored).size() - 1) +
                           R"(,"quietWhileFullscreen":true,"quietPrograms":[],"quietInPasswordFields":true,)"
                           R"("muteShortcut":"Ctrl+Alt+M"})");
}

TEST(SettingsTuning, RememberWritesAllThreeAndApplyTakesOnlyWhatTheEntryHolds) {
    TockoSettings settings;
    settings.tuning.volume = 0.3;
    rememberCurrentTuning(settings, "novelkeys-cream");
    EXPECT_EQ(settings.tuningProfiles.value("novelkeys-cream"), (TuningEntry{0.3, 0.72, 0.22}));
    EXPECT_EQ(settingsDocument(settings, "x")["tuningProfiles"].dump(),
              R"({"novelkeys-cream":{"volume":0.3,"toneX":0.72,"toneY":0.22}})");

    settings.tuning.volume = 0.9;
    applyTuning(settings, {std::nullopt, std::nullopt, 0.5});
    EXPECT_EQ(settings.tuning.volume, 0.9);
    EXPECT_EQ(settings.tuning.toneX, 0.72);
    EXPECT_EQ(settings.tuning.toneY, 0.5);
}

}  // namespace
}  // namespace tocko
