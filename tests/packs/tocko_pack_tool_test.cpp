// The tocko-pack command line: check, install and create, with their output and exit status.

#include "tests/packs/mechvibes_fixture.h"
#include "tests/packs/mechvibes_refusals.h"
#include "tests/packs/pack_fixture.h"
#include "tests/packs/pack_refusals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace tocko {
namespace {

struct ToolRun {
    int status;
    QString out;
    QString err;
};

ToolRun tockoPack(const QStringList& arguments) {
    QProcess process;
    process.start(qEnvironmentVariable("TOCKO_PACK"), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(TockoPackTool, CheckPrintsOkAndTheIdOrTheExactRefusal) {
    QTemporaryDir temp;
    const QString good = test::writeArchive(temp, test::ArchiveBuilder().pack(test::validManifest("night-owl")).bytes(), "good.tocko");
    ToolRun run = tockoPack({"check", good});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "OK night-owl\n");

    nlohmann::ordered_json manifest = test::validManifest();
    manifest["key"] = "ABCDE";
    const QString bad = test::writeArchive(temp, test::ArchiveBuilder().pack(manifest).bytes(), "bad.tocko");
    run = tockoPack({"check", bad});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "The pack metadata is invalid.\n");

    run = tockoPack({"check", temp.filePath("gone.tocko")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "The selected pack no longer exists.\n");
}

QString firstLine(const QString& text) { return text.section(u'\n', 0, 0); }

// A pack author is told exactly what a user importing the pack would be told.
TEST(TockoPackTool, CheckAndInstallRefuseEveryHostileArchiveWithTheImportsFirstLine) {
    QTemporaryDir temp;
    const QString packs = temp.filePath("packs");
    for (const test::Refusal& refusal : test::refusals()) {
        SCOPED_TRACE(refusal.name);
        const QString archive = test::writeArchive(temp, refusal.archive(), QString(refusal.name) + ".tocko");
        const ToolRun check = tockoPack({"check", archive});
        const ToolRun install = tockoPack({"install", archive, "--packs-dir", packs});
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(install.status, 1);
        EXPECT_EQ(check.out.toStdString(), "");
        EXPECT_EQ(firstLine(check.err).toStdString(), refusal.message.toStdString());
        EXPECT_EQ(firstLine(install.err).toStdString(), refusal.message.toStdString());
    }
    EXPECT_TRUE(QDir(packs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(TockoPackTool, ImportWritesAPackThatInstallsAndReportsTheUnmappedKeys) {
    QTemporaryDir temp;
    const test::ForeignPackCase pack = test::foreignPackCases()[0];
    const QString out = temp.filePath("imported.tocko");
    const ToolRun run = tockoPack({"import", pack.pack.writeZip(temp, "pack.zip"), "-o", out});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(),
              "OK sound-pack-1200000000001\n6 keys with their own sound.\n"
              "Keys without a place on this keyboard (they play the category sounds): 3737\n");
    EXPECT_EQ(tockoPack({"check", out}).out, "OK sound-pack-1200000000001\n");
}

// Packs copied from one another keep the source's id; imported, each installs beside the other,
// and installing one of them again is refused as the pack it is.
TEST(TockoPackTool, ImportedPacksOfOneIdInstallSideBySide) {
    QTemporaryDir temp;
    const QString packs = temp.filePath("packs");
    const test::ForeignPack first = test::foreignPackCases()[1].pack;
    test::ForeignPack copy = first;
    copy.files["p.wav"] = test::encodedTones(test::Codec::wav, {{440, 150}});
    QStringList folders;
    for (const auto& [pack, name] : {std::pair{first, QString("first")}, std::pair{copy, QString("copy")}}) {
        const QString out = temp.filePath(name + ".tocko");
        ASSERT_EQ(tockoPack({"import", pack.writeZip(temp, name + ".zip"), "-o", out}).status, 0);
        const ToolRun install = tockoPack({"install", out, "--packs-dir", packs});
        ASSERT_EQ(install.status, 0) << install.err.toStdString();
        folders << install.out.trimmed();
    }
    EXPECT_EQ(QFileInfo(folders[0]).fileName(), "multi-wav");
    EXPECT_TRUE(QFileInfo(folders[1]).fileName().startsWith("multi-wav-")) << folders[1].toStdString();

    const ToolRun again = tockoPack({"install", temp.filePath("copy.tocko"), "--packs-dir", packs});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "A pack with the ID “" + QFileInfo(folders[1]).fileName() + "” is installed.\n");
    EXPECT_EQ(QDir(packs).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"multi-wav", QFileInfo(folders[1]).fileName()}));
}

TEST(TockoPackTool, ImportRefusesEveryHostilePackWithItsFirstLineAndWritesNothing) {
    QTemporaryDir temp;
    for (const test::ForeignRefusal& refusal : test::foreignRefusals()) {
        SCOPED_TRACE(refusal.name);
        const QString source = test::writeArchive(temp, refusal.archive(), QString(refusal.name) + ".zip");
        const QString out = temp.filePath(QString(refusal.name) + ".tocko");
        const ToolRun run = tockoPack({"import", source, "-o", out});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out.toStdString(), "");
        EXPECT_EQ(firstLine(run.err).toStdString(), refusal.message.toStdString());
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(TockoPackTool, InstallIntoAPacksFolderPrintsTheNewFolder) {
    QTemporaryDir temp;
    const QString archive = test::writeArchive(temp, test::ArchiveBuilder().pack(test::validManifest()).bytes());
    const QString packs = temp.filePath("packs");
    ToolRun run = tockoPack({"install", archive, "--packs-dir", packs});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QDir(packs).absoluteFilePath("test-pack") + "\n");
    EXPECT_TRUE(QFile::exists(packs + "/test-pack/sounds/space.wav"));

    run = tockoPack({"install", archive, "--packs-dir", packs});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "A pack with the ID “test-pack” is installed.\n");
}

TEST(TockoPackTool, CreateZipsAFolderThatThenInstalls) {
    QTemporaryDir temp;
    const QString folder = temp.filePath("My Pack");
    QDir().mkpath(folder + "/sounds");
    QDir().mkpath(folder + "/.git");
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile file(folder + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(data);
    };
    write("manifest.json", QByteArray::fromStdString(test::validManifest("folder-pack").dump()));
    for (const char* name : {"sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"}) write(name, test::wavBytes());
    write(".git/HEAD", "ref");

    const QString archive = temp.filePath("out.tocko");
    ToolRun run = tockoPack({"create", folder, archive});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "OK folder-pack\n");

    const QString packs = temp.filePath("packs");
    run = tockoPack({"install", archive, "--packs-dir", packs});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(test::filesBelow(packs + "/folder-pack"),
              QStringList({"manifest.json", "sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"}));

    QFile::remove(folder + "/sounds/space.wav");
    run = tockoPack({"create", folder, archive});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "The sound file “sounds/space.wav” is missing.\n");
}

TEST(TockoPackTool, WrongArgumentsPrintUsage) {
    const ToolRun run = tockoPack({"frobnicate"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith("usage: tocko-pack"));
}

}  // namespace
}  // namespace tocko
