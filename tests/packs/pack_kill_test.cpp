// Installs killed at random moments (SIGKILL of a tocko-pack child, as a crash or a power cut
// would stop it) leave every pack whole or absent, and the next start clears what they left.

#include "app/packs/pack_repository.h"
#include "tests/packs/pack_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

namespace tocko {
namespace {

using Files = std::map<QString, QByteArray>;

// A pack of a few megabytes, so that an install spends its time writing and syncing.
Files packFiles() {
    Files files{{"manifest.json", QByteArray::fromStdString(test::validManifest("kill-pack").dump())}};
    for (const char* name : {"sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"}) files[name] = test::wavBytes(4000);
    for (int i = 0; i < 6; ++i) {
        QByteArray noise = test::wavBytes(0);
        for (int b = 0; b < 512 * 1024; ++b) noise.append(char(QRandomGenerator::global()->bounded(256)));
        files[QString("extra/take-%1.wav").arg(i)] = noise;
    }
    return files;
}

QStringList notWhole(const QString& folder, const Files& expected) {
    QStringList faults;
    if (test::filesBelow(folder).size() != int(expected.size())) faults << "file count";
    for (const auto& [name, data] : expected) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != data) faults << name;
    }
    return faults;
}

QProcess* startInstall(const QString& archive, const QString& packs) {
    auto* process = new QProcess;
    process->start(qEnvironmentVariable("TOCKO_PACK"), {"install", archive, "--packs-dir", packs});
    return process;
}

TEST(PackInstallKill, EveryPackIsWholeOrAbsentAndTheNextStartClearsTheStaging) {
    QTemporaryDir temp;
    const Files files = packFiles();
    test::ArchiveBuilder builder;
    for (const auto& [name, data] : files) builder.file(name, data, test::Stored::store);
    const QString archive = test::writeArchive(temp, builder.bytes());
    const QString packs = temp.filePath("packs");
    const QString folder = packs + "/kill-pack";

    // One install to the end sets the span in which the kills land.
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProcess> whole(startInstall(archive, packs));
    ASSERT_TRUE(whole->waitForFinished(30000));
    ASSERT_EQ(whole->exitCode(), 0) << whole->readAllStandardError().toStdString();
    const qint64 span = std::max<qint64>(clock.elapsed(), 20);
    EXPECT_TRUE(notWhole(folder, files).isEmpty());

    int killed = 0, installed = 0;
    for (int round = 0; round < 36; ++round) {
        QDir(folder).removeRecursively();
        std::unique_ptr<QProcess> child(startInstall(archive, packs));
        ASSERT_TRUE(child->waitForStarted(10000));
        QThread::msleep(QRandomGenerator::global()->bounded(quint32(span * 11 / 10)));
        if (child->state() == QProcess::Running) {
            child->kill();  // SIGKILL: no cleanup of any kind runs
            ++killed;
        }
        child->waitForFinished(10000);
        if (child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0) ++installed;

        SCOPED_TRACE(round);
        if (QFileInfo::exists(folder)) {
            EXPECT_EQ(notWhole(folder, files), QStringList());
        }
        for (const QString& name : QDir(packs).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            EXPECT_TRUE(name == "kill-pack" || name.startsWith(".staging-")) << name.toStdString();
    }
    EXPECT_GE(killed, 30) << "installs finished before the kill: " << installed;

    // The next start lists the pack only when it is whole, and leaves no staging behind.
    const QList<SoundPackPtr> listed = LocalPackRepository(packs).load();
    EXPECT_EQ(QDir(packs).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              listed.isEmpty() ? QStringList() : QStringList{"kill-pack"});
}

}  // namespace
}  // namespace tocko
