#include "tests/packs/mechvibes_refusals.h"

#include "tests/packs/mechvibes_fixture.h"
#include "tests/packs/pack_fixture.h"

#include "app/packs/pack_import_exception.h"

#include <QRandomGenerator>

namespace tocko::test {

namespace {

using Json = nlohmann::ordered_json;

QByteArray zipOf(const Json& config, const QMap<QString, QByteArray>& files = {}) {
    ArchiveBuilder builder;
    builder.file("config.json", QByteArray::fromStdString(config.dump()));
    for (auto it = files.cbegin(); it != files.cend(); ++it) builder.file(it.key(), it.value());
    return builder.bytes();
}

Json multi(Json defines) {
    return {{"id", "bad-pack"}, {"name", "Bad"}, {"key_define_type", "multi"}, {"defines", std::move(defines)}};
}

// A 750 ms board recording with single-file defines.
QByteArray single(Json defines) {
    const Json config = {{"id", "bad-pack"},
                         {"name", "Bad"},
                         {"key_define_type", "single"},
                         {"sound", "sound.wav"},
                         {"defines", std::move(defines)}};
    return zipOf(config, {{"sound.wav", encodedTones(Codec::wav, {{600, 750}})}});
}

// Three minutes of silence in FLAC (a few KB) that 26 letters slice, press and release, into
// parts of a minute each: what decoding every part would make is several GB.
QByteArray longSlices() {
    Json defines = Json::object();
    int part = 0;
    for (const int code : {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38, 44, 45, 46,
                           47, 48, 49, 50}) {
        defines[std::to_string(code)] = {7 * part++, 60000};
        defines[std::to_string(code) + "-up"] = {7 * part++, 60000};
    }
    const Json config = {{"id", "long-pack"},      {"name", "Long"},        {"version", 2},
                         {"key_define_type", "single"}, {"sound", "silence.flac"}, {"defines", defines}};
    return zipOf(config, {{"silence.flac", encodedTones(Codec::flac, {{0, 180000}})}});
}

QByteArray noise(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

}  // namespace

const std::vector<ForeignRefusal>& foreignRefusals() {
    static const std::vector<ForeignRefusal> cases = {
        {"path_leaves_the_folder", [] { return zipOf(multi({{"16", "../outside.wav"}})); },
         "The pack contains an unsafe path."},
        {"absolute_path", [] { return zipOf(multi({{"16", "/etc/passwd"}})); }, "The pack contains an unsafe path."},
        {"sound_file_missing", [] { return zipOf(Json{{"id", "bad-pack"}, {"name", "Bad"}, {"key_define_type", "single"},
                                                      {"sound", "nothere.wav"}, {"defines", {{"16", {0, 100}}}}}); },
         "The sound file “nothere.wav” is missing."},
        {"every_file_missing", [] { return zipOf(multi({{"16", "nothere.wav"}})); },
         "The pack has no key with a sound this program can play."},
        {"file_undecodable", [] { return zipOf(multi({{"16", "q.ogg"}}), {{"q.ogg", "OggS but not really"}}); },
         "The sound file “q.ogg” cannot be decoded."},
        {"slice_past_the_end", [] { return single({{"16", {700, 200}}}); },
         "The sound slice of key 16 lies past the end of “sound.wav”."},
        {"slice_negative_start", [] { return single({{"16", {-5, 100}}}); },
         "The sound slice of key 16 starts before 0 or has no length."},
        {"slice_negative_duration", [] { return single({{"25", {100, -50}}}); },
         "The sound slice of key 25 starts before 0 or has no length."},
        {"config_not_an_object", [] { return ArchiveBuilder().file("config.json", "[1, 2]").bytes(); },
         "The config.json is not a JSON object."},
        {"config_not_json", [] { return ArchiveBuilder().file("config.json", "{\"defines\": ").bytes(); },
         "The config.json is not a JSON object."},
        {"config_over_its_bound",
         [] {
             return ArchiveBuilder()
                 .file("config.json", "{\"name\": \"" + QByteArray(1024 * 1024, 'x') + "\"}")
                 .bytes();
         },
         "The config.json is larger than 1 MB."},
        {"archive_over_the_pack_limit",
         [] {
             return ArchiveBuilder()
                 .file("config.json", QByteArray::fromStdString(multi({{"16", "q.wav"}}).dump()))
                 .file("padding.bin", noise(26 * 1024 * 1024), Stored::store)
                 .bytes();
         },
         "The pack must be 25 MB or smaller."},
        {"no_config", [] { return ArchiveBuilder().file("sound.ogg", "x").bytes(); }, "The pack is missing config.json."},
        {"not_a_zip", [] { return QByteArray("plain text"); }, "This is not a valid zip archive."},
        {"no_usable_key", [] { return single({{"3737", {0, 100}}, {"16", nullptr}}); },
         "The pack has no key with a sound this program can play."},
        {"slices_past_the_decoded_limit", longSlices, kDecodedSoundLimitMessage},
        {"file_range_too_wide",
         [] {
             Json config = multi({{"16", "q{1-99}.wav"}});
             config["version"] = 2;
             return zipOf(config);
         },
         "The file range of key 16 is not a range of up to 32 files."},
    };
    return cases;
}

}  // namespace tocko::test
