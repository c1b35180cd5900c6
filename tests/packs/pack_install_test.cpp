// Archives that install, and how their manifests become the sound mapping of the pack.

#include "app/packs/pack_repository.h"
#include "tests/packs/pack_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace tocko {
namespace {

using Json = nlohmann::ordered_json;
using test::ArchiveBuilder;
using test::wavBytes;
using Mapping = QMap<QString, std::optional<QString>>;

class PackInstallTest : public ::testing::Test {
protected:
    SoundPackPtr install(const QByteArray& archive) { return repository.install(test::writeArchive(temp, archive)); }
    static QByteArray read(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir temp;
    LocalPackRepository repository{temp.filePath("packs")};
};

TEST_F(PackInstallTest, InstallsEveryEntryAndReturnsTheCustomPack) {
    const Json manifest = test::validManifest();
    const QByteArray archive = ArchiveBuilder().pack(manifest).file("docs/readme.txt", "hello").bytes();
    const SoundPackPtr pack = install(archive);

    const QString folder = QFileInfo(temp.filePath("packs/test-pack")).absoluteFilePath();
    EXPECT_EQ(pack->id, "test-pack");
    EXPECT_EQ(pack->name, "Test Pack");
    EXPECT_EQ(pack->kind, "WARM / LINEAR");
    EXPECT_EQ(pack->key, "TP");
    EXPECT_EQ(pack->color, 0xFF2251FFu);
    EXPECT_EQ(pack->origin, SoundPackOrigin::custom);
    EXPECT_TRUE(pack->assetFolder.isEmpty());
    EXPECT_EQ(pack->directory, folder);
    EXPECT_EQ(test::filesBelow(folder), QStringList({"docs/readme.txt", "manifest.json", "sounds/a-down.wav",
                                                     "sounds/a-up.wav", "sounds/space.wav"}));
    EXPECT_EQ(read(folder + "/manifest.json"), QByteArray::fromStdString(manifest.dump()));
    EXPECT_EQ(read(folder + "/sounds/a-up.wav"), wavBytes());
    EXPECT_EQ(pack->soundPath("space", "down"), folder + "/sounds/space.wav");
    // A category the manifest leaves out, and a release it does not name, play the first press.
    EXPECT_EQ(pack->soundPath("enter", "up"), folder + "/sounds/a-down.wav");
    EXPECT_EQ(pack->soundPath("space", "up"), folder + "/sounds/a-down.wav");
    EXPECT_FALSE(pack->hasSound("down"));
}

TEST_F(PackInstallTest, ManifestInASubFolderInstallsWithoutItsPrefix) {
    const QByteArray archive = ArchiveBuilder()
                                   .directory("My Pack/")
                                   .pack(test::validManifest(), "My Pack/")
                                   .file("LICENSE", "outside the prefix")
                                   .bytes();
    const SoundPackPtr pack = install(archive);
    EXPECT_EQ(test::filesBelow(*pack->directory),
              QStringList({"LICENSE", "manifest.json", "sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"}));
    EXPECT_EQ(pack->sounds.value("alpha_down"), QString("sounds/a-down.wav"));
}

// Several recordings are inflated at once; whatever the headers say of their sizes, each file
// holds exactly its entry's bytes. (libzip itself refuses a stored entry whose sizes disagree.)
TEST_F(PackInstallTest, EveryRecordingArrivesWholeWhateverItsDeclaredSize) {
    std::map<QString, QByteArray> recordings;
    for (int i = 0; i < 8; ++i)
        recordings[QString("takes/take-%1.wav").arg(i)] = test::keyRecording(i + 1, 200 * 1024 + i * 999);
    const auto archiveOf = [&](bool someStored) {
        ArchiveBuilder builder;
        builder.pack(test::validManifest());
        int i = 0;
        for (const auto& [name, data] : recordings)
            builder.file(name, data, someStored && i++ % 3 == 2 ? test::Stored::store : test::Stored::deflate);
        return builder.bytes();
    };
    const struct {
        const char* name;
        QByteArray archive;
    } cases[] = {
        {"deflated and stored", archiveOf(true)},
        {"sizes understated", test::withDeclaredSizes(archiveOf(false), 16)},
        {"sizes overstated", test::withDeclaredSizes(archiveOf(false), 2 * 1024 * 1024)},
    };
    for (const auto& [name, archive] : cases) {
        SCOPED_TRACE(name);
        SoundPackPtr pack;
        ASSERT_NO_THROW(pack = install(archive));
        for (const auto& [file, data] : recordings)
            EXPECT_EQ(read(*pack->directory + "/" + file), data) << file.toStdString();
        EXPECT_EQ(read(*pack->directory + "/sounds/a-up.wav"), wavBytes());
        repository.deletePack(*pack);
    }
}

TEST_F(PackInstallTest, SymbolicLinkEntriesBecomePlainFiles) {
    const QByteArray archive = ArchiveBuilder().pack(test::validManifest()).symlink("link", "/etc/passwd").bytes();
    const SoundPackPtr pack = install(archive);
    const QFileInfo link(*pack->directory + "/link");
    EXPECT_FALSE(link.isSymLink());
    EXPECT_EQ(read(link.filePath()), "/etc/passwd");
}

struct MappingCase {
    const char* name;
    Json sounds;
    std::vector<std::pair<QString, QByteArray>> files;
    Mapping expected;
};

class PackMappingTest : public PackInstallTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(PackMappingTest, MapsEverySound) {
    Json manifest = test::validManifest();
    manifest["sounds"] = GetParam().sounds;
    ArchiveBuilder builder;
    builder.file("manifest.json", QByteArray::fromStdString(manifest.dump()));
    for (const auto& [name, data] : GetParam().files) builder.file(name, data);
    const SoundPackPtr pack = install(builder.bytes());
    EXPECT_EQ(pack->sounds, GetParam().expected);
    // The same mapping comes back when the installed pack is listed at the next start.
    ASSERT_EQ(repository.load().size(), 1);
    EXPECT_EQ(repository.load().at(0)->sounds, GetParam().expected);
}

Mapping keys(const QString& path, std::initializer_list<std::pair<QString, std::optional<QString>>> overrides = {}) {
    Mapping mapping;
    for (const char* category : {"alpha", "space", "enter", "backspace"})
        for (const char* state : {"down", "up"}) mapping.insert(QString("%1_%2").arg(category, state), path);
    for (const auto& [key, value] : overrides) mapping.insert(key, value);
    return mapping;
}

INSTANTIATE_TEST_SUITE_P(
    Manifests, PackMappingTest,
    ::testing::Values(
        MappingCase{"only_alpha_down", {{"alpha", {{"down", "a.wav"}}}}, {{"a.wav", wavBytes()}}, keys("a.wav")},
        MappingCase{"case_matches_exactly",
                    {{"alpha", {{"down", "Click.WAV"}}}},
                    {{"Click.WAV", wavBytes()}},
                    keys("Click.WAV")},
        MappingCase{"backslashes_become_slashes",
                    {{"alpha", {{"down", "s\\a.wav"}}}},
                    {{"s/a.wav", wavBytes()}},
                    keys("s/a.wav")},
        MappingCase{
            "single_dot_segment", {{"alpha", {{"down", "./a.wav"}}}}, {{"./a.wav", wavBytes()}}, keys("./a.wav")},
        MappingCase{"alpha_only_null_up",
                    {{"alpha", {{"up", nullptr}}}, {"space", {{"down", "s.wav"}}}},
                    {{"s.wav", wavBytes()}},
                    keys("s.wav", {{"alpha_up", std::nullopt}})},
        MappingCase{"blank_up_is_silent",
                    {{"alpha", {{"down", "a.wav"}, {"up", " "}}}},
                    {{"a.wav", wavBytes()}},
                    keys("a.wav", {{"alpha_up", std::nullopt}})},
        MappingCase{"categories_that_are_not_objects_fall_back",
                    {{"alpha", "x.wav"}, {"space", {{"down", "s.wav"}}}, {"enter", {{"up", "e.wav"}}}, {"extra", 1}},
                    {{"s.wav", wavBytes()}, {"e.wav", wavBytes()}},
                    keys("s.wav", {{"enter_up", "e.wav"}})},
        MappingCase{"mouse_with_only_down",
                    {{"alpha", {{"down", "a.wav"}}}, {"mouse", {{"down", "m.wav"}}}},
                    {{"a.wav", wavBytes()}, {"m.wav", wavBytes()}},
                    keys("a.wav", {{"mouse_down", "m.wav"}, {"mouse_up", std::nullopt}})},
        MappingCase{"mouse_not_an_object_uses_shared_sounds",
                    {{"alpha", {{"down", "a.wav"}}}, {"mouse", "m.wav"}},
                    {{"a.wav", wavBytes()}},
                    keys("a.wav")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tocko
