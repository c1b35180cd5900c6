// The sounds of single keys in a pack: how a schema-2 manifest gives them, and how a pack written
// before they existed still reads.

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_repository.h"
#include "tests/packs/pack_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tocko {
namespace {

using Json = nlohmann::ordered_json;
using test::ArchiveBuilder;
using test::wavBytes;

class PackKeySoundsTest : public ::testing::Test {
protected:
    SoundPackPtr install(const QByteArray& archive) { return repository.install(test::writeArchive(temp, archive)); }

    QTemporaryDir temp;
    LocalPackRepository repository{temp.filePath("packs")};
};

// What an older program wrote: schema 1, and a member "keys" that it never read and that schema 1
// keeps meaning nothing.
QByteArray olderArchive() {
    Json manifest = test::validManifest("older-pack");
    manifest["keys"] = {{"KeyQ", {{"down", "sounds/q.wav"}}}};
    manifest["sounds"]["mouse"] = {{"down", "sounds/m.wav"}};
    return ArchiveBuilder().pack(manifest).file("sounds/m.wav", wavBytes()).bytes();
}

TEST_F(PackKeySoundsTest, AnOlderPackReadsExactlyAsBefore) {
    const SoundPackPtr installed = install(olderArchive());
    for (const SoundPackPtr& pack : {installed, repository.load().value(0)}) {
        ASSERT_TRUE(pack);
        const QMap<QString, std::optional<QString>> expected = {
            {"alpha_down", "sounds/a-down.wav"}, {"alpha_up", "sounds/a-up.wav"},
            {"space_down", "sounds/space.wav"},  {"space_up", "sounds/a-down.wav"},
            {"enter_down", "sounds/a-down.wav"}, {"enter_up", "sounds/a-down.wav"},
            {"backspace_down", "sounds/a-down.wav"}, {"backspace_up", "sounds/a-down.wav"},
            {"mouse_down", "sounds/m.wav"},      {"mouse_up", std::nullopt},
        };
        EXPECT_EQ(pack->sounds, expected);
        EXPECT_TRUE(pack->keySounds.isEmpty());
        EXPECT_EQ(pack->keyClips(0x51, sound::kDown), nullptr);
    }
}

TEST_F(PackKeySoundsTest, KeySoundsReadAsClipsByPosition) {
    Json manifest = test::validManifest("keyed-pack");
    manifest["schemaVersion"] = 2;
    const Json tail = {{"file", "sounds/board.wav"}, {"start", 50}};
    manifest["keys"]["KeyQ"]["down"] = {{"file", "sounds/board.wav"}, {"start", 10}, {"end", 42.5}};
    manifest["keys"]["KeyP"]["down"] = Json::array({"sounds/p1.wav", tail});
    manifest["keys"]["KeyP"]["up"] = "sounds/p1.wav";
    manifest["keys"]["ArrowUp"]["down"] = nullptr;
    manifest["keys"]["ArrowUp"]["up"] = {{"file", "sounds/board.wav"}, {"end", 5}};
    const SoundPackPtr pack = install(ArchiveBuilder()
                                          .pack(manifest)
                                          .file("sounds/board.wav", wavBytes(4410))
                                          .file("sounds/p1.wav", wavBytes())
                                          .bytes());
    const SoundClip q{"sounds/board.wav", 10.0, 42.5};
    const SoundClip p1{"sounds/p1.wav", 0.0, std::nullopt};
    const SoundClip pTail{"sounds/board.wav", 50.0, std::nullopt};
    const SoundClip upHead{"sounds/board.wav", 0.0, 5.0};
    const auto clips = [&](KeyPosition key, const QString& state) {
        const KeyClips* found = pack->keyClips(key, state);
        return found ? std::optional<KeyClips>(*found) : std::nullopt;
    };
    EXPECT_EQ(clips(0x51, sound::kDown), KeyClips({q}));
    EXPECT_EQ(clips(0x51, sound::kUp), std::nullopt);
    EXPECT_EQ(clips(0x50, sound::kDown), KeyClips({p1, pTail}));
    EXPECT_EQ(clips(0x50, sound::kUp), KeyClips({p1}));
    EXPECT_EQ(clips(0x26, sound::kUp), KeyClips({upHead}));
    EXPECT_EQ(clips(0x26, sound::kDown), KeyClips());  // silent
    EXPECT_EQ(clips(0x41, sound::kDown), std::nullopt);
    EXPECT_EQ(pack->clipLocation(q), *pack->directory + "/sounds/board.wav");
    // The category sounds are what they were.
    EXPECT_EQ(pack->soundPath(sound::kAlpha, sound::kDown), *pack->directory + "/sounds/a-down.wav");

    // A key sound removed by hand makes the pack unreadable, like any missing sound.
    QFile::remove(*pack->directory + "/sounds/p1.wav");
    EXPECT_TRUE(repository.load().isEmpty());
}

// The limit is on distinct sounds: a part that many keys name is held once. (A file whole and the
// same frames as a slice are two sounds to the engine, so 2 x 60 s here.)
TEST_F(PackKeySoundsTest, APartManyKeysShareCountsOnceAgainstTheDecodedLimit) {
    Json manifest = test::validManifest("shared-part-pack");
    manifest["schemaVersion"] = 2;
    manifest["sounds"]["alpha"]["down"] = "sounds/board.wav";
    const Json whole = {{"file", "sounds/board.wav"}, {"start", 0}, {"end", 60000}};
    for (const char* key : {"KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH"}) {
        manifest["keys"][key]["down"] = whole;
        manifest["keys"][key]["up"] = "sounds/board.wav";
    }
    const SoundPackPtr pack = install(ArchiveBuilder().pack(manifest).file("sounds/board.wav", wavBytes(60 * 44100)).bytes());
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->keySounds.size(), 8);
}

}  // namespace
}  // namespace tocko
