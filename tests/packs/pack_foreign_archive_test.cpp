// Archives made by other tools than libzip: the Info-ZIP `zip` command and Python's zipfile.

#include "app/packs/pack_repository.h"
#include "tests/packs/pack_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tocko {
namespace {

// A pack folder on disk: manifest in the sub-folder "Night Pack/", three WAVs.
QString writePackFolder(const QTemporaryDir& temp) {
    const QString root = temp.filePath("src");
    const QString folder = root + "/Night Pack";
    QDir().mkpath(folder + "/sounds");
    QFile manifest(folder + "/manifest.json");
    manifest.open(QIODevice::WriteOnly);
    manifest.write(QByteArray::fromStdString(test::validManifest("night-pack").dump(2)));
    for (const char* name : {"sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"}) {
        QFile wav(folder + "/" + name);
        wav.open(QIODevice::WriteOnly);
        wav.write(test::wavBytes(4000));
    }
    return root;
}

void run(const QString& program, const QStringList& arguments, const QString& workingDirectory) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(60000)) << program.toStdString() << " did not finish";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

void expectInstalled(const LocalPackRepository& repository, const QString& archive) {
    const SoundPackPtr pack = repository.install(archive);
    EXPECT_EQ(pack->id, "night-pack");
    EXPECT_EQ(test::filesBelow(*pack->directory),
              QStringList({"manifest.json", "sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"}));
    QFile wav(*pack->directory + "/sounds/space.wav");
    wav.open(QIODevice::ReadOnly);
    EXPECT_EQ(wav.readAll(), test::wavBytes(4000));
}

TEST(ForeignArchives, InfoZipCommand) {
    QTemporaryDir temp;
    const QString source = writePackFolder(temp);
    const QString archive = temp.filePath("night.tocko");
    run("zip", {"-r", "-q", archive, "Night Pack"}, source);
    expectInstalled(LocalPackRepository(temp.filePath("packs")), archive);
}

TEST(ForeignArchives, PythonZipfileWithDeflatedAndStoredEntries) {
    QTemporaryDir temp;
    const QString source = writePackFolder(temp);
    const QString archive = temp.filePath("night.tocko");
    const QString script = R"(
import os, sys, zipfile
archive, source = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive, "w") as z:
    z.write(os.path.join(source, "Night Pack"), "Night Pack/")
    for name in ["manifest.json", "sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"]:
        method = zipfile.ZIP_STORED if name.endswith("up.wav") else zipfile.ZIP_DEFLATED
        z.write(os.path.join(source, "Night Pack", name), "Night Pack/" + name, compress_type=method)
with zipfile.ZipFile(archive) as z:
    methods = {i.compress_type for i in z.infolist() if not i.is_dir()}
    assert methods == {zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED}, methods
)";
    run("python3", {"-c", script, archive, source}, source);
    expectInstalled(LocalPackRepository(temp.filePath("packs")), archive);
}

}  // namespace
}  // namespace tocko
