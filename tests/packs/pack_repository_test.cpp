// Listing, editing and removing installed packs.

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_repository.h"
#include "tests/packs/pack_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tocko {
namespace {

using Json = nlohmann::ordered_json;
using test::ArchiveBuilder;

QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
}

template <typename Call>
QString refusal(Call call) {
    try {
        call();
    } catch (const PackImportException& error) {
        return error.message();
    }
    return QStringLiteral("(no refusal)");
}

class PackRepositoryTest : public ::testing::Test {
protected:
    SoundPackPtr installPack(const std::string& id, const std::string& name) {
        Json manifest = test::validManifest(id);
        manifest["name"] = name;
        return repository.install(test::writeArchive(temp, ArchiveBuilder().pack(manifest).bytes(), QString::fromStdString(id) + ".tocko"));
    }
    QString packs() const { return temp.filePath("packs"); }

    QTemporaryDir temp;
    LocalPackRepository repository{temp.filePath("packs")};
};

TEST_F(PackRepositoryTest, LoadListsValidPacksByNameInCodeUnitOrderAndSkipsTheRest) {
    installPack("pack-b", "beta");
    installPack("pack-a2", "alpha");
    installPack("pack-a1", "Alpha");
    installPack("pack-emoji", "\xF0\x9F\x98\x80 smile");   // a surrogate pair sorts before U+FF21
    installPack("pack-wide", "\xEF\xBC\xA1 wide");
    QDir().mkpath(packs() + "/no-manifest");
    writeAll(packs() + "/loose.txt", "not a pack");
    writeAll(packs() + "/broken/manifest.json", "{not json");
    installPack("missing-sound", "Gamma");
    QFile::remove(packs() + "/missing-sound/sounds/space.wav");
    // Renamed by hand: still loads, under the manifest's id.
    installPack("renamed", "Delta");
    QDir().rename(packs() + "/renamed", packs() + "/other-name");

    QStringList names;
    for (const SoundPackPtr& pack : repository.load()) names << pack->name;
    EXPECT_EQ(names, QStringList({"Alpha", "Delta", "alpha", "beta", "\U0001F600 smile", "\uFF21 wide"}));
    const auto renamed = repository.load().at(1);
    EXPECT_EQ(renamed->id, "renamed");
    EXPECT_EQ(renamed->directory, QDir(packs()).absoluteFilePath("other-name"));
}

// A whole pack inside a staging folder is still no pack: it appears only by its rename.
TEST_F(PackRepositoryTest, StagingOfAGoneInstallIsRemovedAtLoadAndAtInstallAndNeverListed) {
    const SoundPackPtr source = installPack("staged-pack", "Staged");
    const QString gone = packs() + "/.staging-999999999-1";  // beyond any pid the system hands out
    const QString live = packs() + QString("/.staging-%1-2").arg(QCoreApplication::applicationPid());
    for (const QString& staging : {gone, live}) {
        for (const QString& file : test::filesBelow(*source->directory))
            writeAll(staging + "/" + file, readAll(*source->directory + "/" + file));
    }
    repository.deletePack(*source);

    EXPECT_TRUE(repository.load().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(QFileInfo::exists(live)) << "an install still under way keeps its staging";

    QDir().mkpath(gone);
    installPack("pack-b", "beta");
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(QDir(packs()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QFileInfo(live).fileName(), "pack-b"}));
}

TEST_F(PackRepositoryTest, LoadCreatesTheMissingPacksFolder) {
    EXPECT_TRUE(repository.load().isEmpty());
    EXPECT_TRUE(QFileInfo(packs()).isDir());
}

TEST_F(PackRepositoryTest, UpdateMetadataRewritesOnlyTheDetailsInPlace) {
    Json manifest = test::validManifest();
    manifest["author"] = {{"name", "Someone"}, {"ratio", 0.1}};
    manifest["tags"] = {3, "x", nullptr};
    const SoundPackPtr pack = repository.install(test::writeArchive(temp, ArchiveBuilder().pack(manifest).bytes()));

    const SoundPackPtr edited = repository.updateMetadata(*pack, "  Night Owl  ", "deep / tactile", " no ", 0xFF2251FFu);
    EXPECT_EQ(edited->name, "Night Owl");
    EXPECT_EQ(edited->kind, "DEEP / TACTILE");
    EXPECT_EQ(edited->key, "NO");
    EXPECT_EQ(edited->color, 0xFF2251FFu);
    EXPECT_EQ(edited->sounds, pack->sounds);

    Json expected = manifest;
    expected["name"] = "Night Owl";
    expected["kind"] = "DEEP / TACTILE";
    expected["key"] = "NO";
    expected["color"] = "#2251FF";
    EXPECT_EQ(readAll(*pack->directory + "/manifest.json"), QByteArray::fromStdString(expected.dump()));
}

TEST_F(PackRepositoryTest, UpdateMetadataWritesTheColourAsUpperCaseHex) {
    const SoundPackPtr pack = installPack("colour", "Colour");
    EXPECT_EQ(repository.updateMetadata(*pack, "Colour", "K", "K", 0x80a0b0c0u)->color, 0xFFA0B0C0u);
    EXPECT_TRUE(readAll(*pack->directory + "/manifest.json").contains("\"color\":\"#A0B0C0\""));
}

TEST_F(PackRepositoryTest, UpdateMetadataRefusesOutOfBoundDetailsAndWritesNothing) {
    const SoundPackPtr pack = installPack("bounds", "Bounds");
    const QByteArray before = readAll(*pack->directory + "/manifest.json");
    const struct {
        QString name, kind, key;
    } cases[] = {
        {"Name", "KIND", "   "},
        {"   ", "KIND", "K"},
        {"Name", "", "K"},
        {QString(61, 'n'), "KIND", "K"},
        {"Name", QString(41, 'k'), "K"},
        {"Name", "KIND", "ABCDE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal([&] { repository.updateMetadata(*pack, c.name, c.kind, c.key, 0xFF000000u); }),
                  "The pack details are invalid.")
            << c.name.toStdString() << "|" << c.kind.toStdString() << "|" << c.key.toStdString();
    }
    EXPECT_EQ(readAll(*pack->directory + "/manifest.json"), before);
    // Limits count after trimming: 60 units of name between blanks are fine.
    EXPECT_EQ(repository.updateMetadata(*pack, " " + QString(60, 'n') + " ", QString(40, 'k'), "ABCD", 0)->name.size(), 60);
}

TEST_F(PackRepositoryTest, UpdateMetadataOfABuiltInPackIsRefused) {
    EXPECT_EQ(refusal([&] { repository.updateMetadata(*builtInPacks()[12], "N", "K", "K", 0); }),
              "Only custom packs can be edited.");
}

TEST_F(PackRepositoryTest, UpdateMetadataReportsASoundRemovedByHandAfterWriting) {
    const SoundPackPtr pack = installPack("hand-edit", "Hand");
    QFile::remove(*pack->directory + "/sounds/space.wav");
    EXPECT_EQ(refusal([&] { repository.updateMetadata(*pack, "New", "K", "K", 0); }),
              "The installed sound “sounds/space.wav” is missing.");
    EXPECT_TRUE(readAll(*pack->directory + "/manifest.json").contains("\"name\":\"New\""));
}

TEST_F(PackRepositoryTest, DeleteRemovesTheFolderAndLeavesBuiltInPacksAlone) {
    const SoundPackPtr pack = installPack("doomed", "Doomed");
    repository.deletePack(*builtInPacks()[0]);
    repository.deletePack(*pack);
    EXPECT_FALSE(QFileInfo::exists(*pack->directory));
    repository.deletePack(*pack);  // already gone: nothing to do
}

TEST_F(PackRepositoryTest, DeleteRefusesFoldersNotStrictlyInsideThePacksFolder) {
    const QString outside = temp.filePath("outside");
    writeAll(outside + "/keep.txt", "keep");
    const QString upperCase = temp.filePath("PACKS/victim");
    writeAll(upperCase + "/keep.txt", "keep");
    QDir().mkpath(packs());
    QFile::link(outside, packs() + "/linked");

    const auto customAt = [](const QString& folder) {
        SoundPack pack;
        pack.id = "x";
        pack.origin = SoundPackOrigin::custom;
        pack.directory = folder;
        return pack;
    };
    for (const QString& folder : {outside, packs(), packs() + "/..", packs() + "/../outside", upperCase, packs() + "/linked"}) {
        EXPECT_EQ(refusal([&] { repository.deletePack(customAt(folder)); }), "Refusing to remove an unmanaged pack.")
            << folder.toStdString();
    }
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));
    EXPECT_TRUE(QFile::exists(upperCase + "/keep.txt"));
}

}  // namespace
}  // namespace tocko
