#include "tests/packs/pack_refusals.h"

#include "tests/packs/pack_fixture.h"

#include "app/packs/pack_import_exception.h"

namespace tocko::test {
namespace {

using Json = nlohmann::ordered_json;

QByteArray manifestVariant(const std::function<void(Json&)>& change,
                           const std::function<void(ArchiveBuilder&)>& extra = {}) {
    Json manifest = validManifest();
    change(manifest);
    ArchiveBuilder builder;
    builder.pack(manifest);
    if (extra) extra(builder);
    return builder.bytes();
}

std::function<void(Json&)> setSounds(Json sounds) {
    return [sounds](Json& m) { m["sounds"] = sounds; };
}

std::function<void(Json&)> setMember(const char* key, Json value) {
    return [key, value](Json& m) { m[key] = value; };
}

const QString kUnsafe = "The pack contains an unsafe path.";
const QString kMetadata = "The pack metadata is invalid.";
const QString kBadId = "The pack ID is invalid.";

// A schema-2 manifest with these key sounds, and a 100 ms recording at sounds/board.wav.
QByteArray keysVariant(Json keys) {
    return manifestVariant(
        [keys](Json& m) {
            m["schemaVersion"] = 2;
            m["keys"] = keys;
        },
        [](ArchiveBuilder& b) { b.file("sounds/board.wav", wavBytes(4410)); });
}

Json slice(double start, double end) { return {{"file", "sounds/board.wav"}, {"start", start}, {"end", end}}; }

// One 61 s recording that every listed key slices into 32 long parts, each starting 0.15 ms after
// the one before: a small archive whose distinct sounds would decode to hours.
QByteArray overlappingSlices(std::initializer_list<const char*> keyNames) {
    Json keys = Json::object();
    int part = 0;
    for (const char* name : keyNames) {
        Json clips = Json::array();
        for (int i = 0; i < 32; ++i, ++part) {
            const double start = 0.15 * part;
            clips.push_back({{"file", "sounds/board.wav"}, {"start", start}, {"end", start + 60000.0}});
        }
        keys[name] = {{"down", clips}};
    }
    return manifestVariant(
        [keys](Json& m) {
            m["schemaVersion"] = 2;
            m["keys"] = keys;
        },
        [](ArchiveBuilder& b) { b.file("sounds/board.wav", wavBytes(61 * 44100)); });
}

QByteArray zerosArchive(qint64 size, int count) {
    ArchiveBuilder builder;
    builder.pack(validManifest());
    for (int i = 0; i < count; ++i) builder.file(QString("pad%1.bin").arg(i), QByteArray(size, '\0'));
    return builder.bytes();
}

}  // namespace

const std::vector<Refusal>& refusals() {
    static const std::vector<Refusal> cases = {
        {"not_a_zip", [] { return QByteArray("this is plain text, not a zip archive"); },
         "This is not a valid .tocko archive."},
        {"empty_file", [] { return QByteArray(); }, "This is not a valid .tocko archive."},
        {"truncated_zip", [] { return ArchiveBuilder().pack(validManifest()).bytes().left(200); },
         "This is not a valid .tocko archive."},
        {"unpacked_over_limit", [] { return zerosArchive(13 * 1024 * 1024, 2); }, "The unpacked pack exceeds 25 MB."},
        // Each entry alone is within the limit and says it is small; together they are not.
        {"entries_understate_together",
         [] {
             ArchiveBuilder builder;
             builder.pack(validManifest());
             for (int i = 0; i < 3; ++i) builder.file(QString("pad%1.bin").arg(i), QByteArray(10 * 1024 * 1024, '\0'));
             return withDeclaredSizes(builder.bytes(), 1000);
         },
         "The unpacked pack exceeds 25 MB."},
        {"entries_damaged", [] { return withCrcs(ArchiveBuilder().pack(validManifest()).bytes(), 0x1234567u); },
         "This is not a valid .tocko archive."},
        {"no_manifest", [] { return ArchiveBuilder().file("sounds/a.wav", wavBytes()).bytes(); },
         "The pack is missing manifest.json."},
        {"manifest_only_a_directory",
         [] { return ArchiveBuilder().directory("manifest.json/").file("a.wav", wavBytes()).bytes(); },
         "The pack is missing manifest.json."},
        {"two_manifests",
         [] { return manifestVariant([](Json&) {}, [](ArchiveBuilder& b) { b.file("old/manifest.json", "{}"); }); },
         "The pack is missing manifest.json."},
        {"manifest_not_json", [] { return ArchiveBuilder().file("manifest.json", "{\"id\": ").bytes(); },
         "The pack manifest is invalid."},
        {"manifest_an_array", [] { return ArchiveBuilder().file("manifest.json", "[1, 2]").bytes(); },
         "The pack manifest is invalid."},
        {"manifest_not_utf8",
         [] { return ArchiveBuilder().file("manifest.json", "{\"schemaVersion\": 1, \"id\": \"ab\xff\"}").bytes(); },
         "The pack manifest is invalid."},
        {"manifest_nested_too_deep",
         [] { return ArchiveBuilder().file("manifest.json", "{\"x\":" + QByteArray(100000, '[')).bytes(); },
         "The pack manifest is invalid."},
        {"schema_missing", [] { return manifestVariant([](Json& m) { m.erase("schemaVersion"); }); },
         "Unsupported pack schema version."},
        {"schema_three", [] { return manifestVariant(setMember("schemaVersion", 3)); },
         "Unsupported pack schema version."},
        {"keys_an_array", [] { return keysVariant(Json::array()); }, kMetadata},
        {"key_unknown_name", [] { return keysVariant({{"KeyQQ", {{"down", "sounds/board.wav"}}}}); },
         "The key “KeyQQ” is not a known key."},
        {"key_names_are_case_sensitive", [] { return keysVariant({{"keyq", {{"down", "sounds/board.wav"}}}}); },
         "The key “keyq” is not a known key."},
        {"key_without_states", [] { return keysVariant({{"KeyQ", Json::object()}}); }, "Invalid KeyQ down WAV mapping."},
        {"key_not_an_object", [] { return keysVariant({{"KeyQ", "sounds/board.wav"}}); },
         "Invalid KeyQ down WAV mapping."},
        {"key_no_variants", [] { return keysVariant({{"KeyQ", {{"up", Json::array()}}}}); },
         "Invalid KeyQ up WAV mapping."},
        {"key_not_wav", [] { return keysVariant({{"KeyP", {{"down", "sounds/p.ogg"}}}}); },
         "Invalid KeyP down WAV mapping."},
        {"key_file_missing", [] { return keysVariant({{"KeyP", {{"down", {"sounds/board.wav", "sounds/p.wav"}}}}}); },
         "The sound file “sounds/p.wav” is missing."},
        {"key_path_unsafe", [] { return keysVariant({{"KeyP", {{"down", "../board.wav"}}}}); }, kUnsafe},
        {"key_slice_negative_start", [] { return keysVariant({{"Space", {{"down", slice(-1, 20)}}}}); },
         "Invalid Space down WAV mapping."},
        {"key_slice_end_before_start", [] { return keysVariant({{"Space", {{"down", slice(30, 20)}}}}); },
         "Invalid Space down WAV mapping."},
        {"key_slice_times_as_text",
         [] { return keysVariant({{"Space", {{"down", {{"file", "sounds/board.wav"}, {"end", "20"}}}}}}); },
         "Invalid Space down WAV mapping."},
        {"key_slice_past_end", [] { return keysVariant({{"Enter", {{"up", slice(90, 101)}}}}); },
         "The Enter up slice lies outside “sounds/board.wav”."},
        {"key_slice_starts_past_end", [] { return keysVariant({{"Enter", {{"up", slice(1e300, 2e300)}}}}); },
         "The Enter up slice lies outside “sounds/board.wav”."},
        {"key_slices_past_the_decoded_limit", [] { return overlappingSlices({"KeyA", "KeyB", "KeyC", "KeyD"}); },
         kDecodedSoundLimitMessage},
        // Three 60 s parts of one recording and nothing else: three minutes.
        {"key_three_minute_long_slices",
         [] {
             return manifestVariant(
                 [](Json& m) {
                     m["schemaVersion"] = 2;
                     m["keys"] = {{"KeyA", {{"down", {{{"file", "sounds/board.wav"}, {"end", 60000}},
                                                      {{"file", "sounds/board.wav"}, {"start", 1}, {"end", 60001}}}}}},
                                  {"KeyB", {{"down", {{"file", "sounds/board.wav"}, {"start", 2}, {"end", 60002}}}}}};
                 },
                 [](ArchiveBuilder& b) { b.file("sounds/board.wav", wavBytes(61 * 44100)); });
         },
         kDecodedSoundLimitMessage},
        {"schema_as_text", [] { return manifestVariant(setMember("schemaVersion", "1")); },
         "Unsupported pack schema version."},
        {"id_two_characters", [] { return manifestVariant(setMember("id", "ab")); }, kBadId},
        {"id_leading_hyphen", [] { return manifestVariant(setMember("id", "-abc")); }, kBadId},
        {"id_upper_case", [] { return manifestVariant(setMember("id", "Abc")); }, kBadId},
        {"id_trailing_newline", [] { return manifestVariant(setMember("id", "abc\n")); }, kBadId},
        {"id_49_characters", [] { return manifestVariant(setMember("id", std::string(49, 'a'))); }, kBadId},
        {"id_a_number", [] { return manifestVariant(setMember("id", 123)); }, kBadId},
        {"name_blank", [] { return manifestVariant(setMember("name", "   ")); }, kMetadata},
        {"name_61_units", [] { return manifestVariant(setMember("name", std::string(61, 'n'))); }, kMetadata},
        {"kind_41_units", [] { return manifestVariant(setMember("kind", std::string(41, 'K'))); }, kMetadata},
        {"key_five_characters", [] { return manifestVariant(setMember("key", "ABCDE")); }, kMetadata},
        // "𝄞" is two UTF-16 code units, so three of them are six: over the limit of four.
        {"key_counts_code_units",
         [] { return manifestVariant(setMember("key", "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E")); },
         kMetadata},
        {"key_blank", [] { return manifestVariant(setMember("key", "   ")); }, kMetadata},
        {"color_without_hash", [] { return manifestVariant(setMember("color", "2251FF")); }, kMetadata},
        {"color_eight_digits", [] { return manifestVariant(setMember("color", "#FF2251FF")); }, kMetadata},
        {"color_not_hex", [] { return manifestVariant(setMember("color", "#GG51FF")); }, kMetadata},
        {"sounds_an_array", [] { return manifestVariant(setMember("sounds", Json::array())); }, kMetadata},
        {"mouse_down_a_number",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", "sounds/a-down.wav"}}}, {"mouse", {{"down", 5}}}}));
         },
         "Invalid mouse down WAV mapping."},
        {"mouse_up_not_wav",
         [] {
             return manifestVariant(
                 setSounds({{"alpha", {{"down", "sounds/a-down.wav"}}}, {"mouse", {{"up", "m.mp3"}}}}));
         },
         "Invalid mouse up WAV mapping."},
        {"mouse_checked_before_press_sound",
         [] {
             return manifestVariant(setSounds({{"mouse", {{"down", "sounds\\m.wav"}}}}));
         },
         "The sound file “sounds/m.wav” is missing."},
        {"no_press_sound", [] { return manifestVariant(setSounds(Json::object())); },
         "The pack must contain a down sound."},
        {"only_null_press_sound",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", nullptr}}}}));
         },
         "The pack must contain a down sound."},
        {"alpha_down_null",
         [] {
             return manifestVariant(
                 setSounds({{"alpha", {{"down", nullptr}}}, {"space", {{"down", "sounds/space.wav"}}}}));
         },
         "Missing alpha down WAV."},
        {"enter_down_blank",
         [] {
             return manifestVariant(
                 setSounds({{"alpha", {{"down", "sounds/a-down.wav"}}}, {"enter", {{"down", "  "}}}}));
         },
         "Missing enter down WAV."},
        {"alpha_up_a_number",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", "sounds/a-down.wav"}, {"up", 3}}}}));
         },
         "Invalid alpha up WAV mapping."},
        {"space_down_mp3",
         [] {
             return manifestVariant(
                 setSounds({{"alpha", {{"down", "sounds/a-down.wav"}}}, {"space", {{"down", "s.mp3"}}}}));
         },
         "Invalid space down WAV mapping."},
        {"case_differs",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", "click.wav"}}}}),
                                    [](ArchiveBuilder& b) { b.file("Click.WAV", wavBytes()); });
         },
         "The sound file “click.wav” is missing."},
        {"mp3_data",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", "fake.wav"}}}}), [](ArchiveBuilder& b) {
                 b.file("fake.wav", QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00", 10) + QByteArray(200, 'x'));
             });
         },
         "The sound file “fake.wav” is not a WAV."},
        {"wav_shorter_than_12_bytes",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", "short.wav"}}}}),
                                    [](ArchiveBuilder& b) { b.file("short.wav", "RIFF\0\0\0\0WAV"); });
         },
         "The sound file “short.wav” is not a WAV."},
        {"riff_but_not_wave",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", "clip.wav"}}}}), [](ArchiveBuilder& b) {
                 b.file("clip.wav", QByteArray("RIFF\x10\0\0\0AVI LIST") + QByteArray(64, 'v'));
             });
         },
         "The sound file “clip.wav” is not a WAV."},
        {"backslash_parent",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", "..\\evil.wav"}}}}));
         },
         kUnsafe},
        {"drive_letter",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", "C:/x.wav"}}}}));
         },
         kUnsafe},
        {"empty_segment",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", "a//b.wav"}}}}));
         },
         kUnsafe},
        {"absolute_path",
         [] {
             return manifestVariant(setSounds({{"alpha", {{"down", "/etc/a.wav"}}}}));
         },
         kUnsafe},
        {"entry_escapes_folder",
         [] { return manifestVariant([](Json&) {}, [](ArchiveBuilder& b) { b.file("../x.txt", "escaped"); }); },
         kUnsafe},
        {"entry_absolute",
         [] { return manifestVariant([](Json&) {}, [](ArchiveBuilder& b) { b.file("/tmp/tocko-x.txt", "escaped"); }); },
         kUnsafe},
        {"entry_backslash_parent",
         [] { return manifestVariant([](Json&) {}, [](ArchiveBuilder& b) { b.file("a\\..\\..\\x.txt", "escaped"); }); },
         kUnsafe},
    };
    return cases;
}

}  // namespace tocko::test
