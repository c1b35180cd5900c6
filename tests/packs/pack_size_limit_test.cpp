// The two 25 MB limits: the archive's own size (exactly 26,214,400 bytes passes) and the unpacked
// size, which also holds when an archive understates the sizes of its entries.

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_repository.h"
#include "tests/packs/pack_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tocko {
namespace {

using test::ArchiveBuilder;

constexpr qint64 kLimit = 26214400;

// A valid pack whose archive is exactly `size` bytes long, padded with one stored entry.
QByteArray packOfArchiveSize(qint64 size) {
    const auto build = [](qint64 padding) {
        return ArchiveBuilder().pack(test::validManifest()).file("pad.bin", QByteArray(padding, 'p'), test::Stored::store).bytes();
    };
    const qint64 overhead = build(0).size();
    return build(size - overhead);
}

QString refusalOf(const LocalPackRepository& repository, const QString& path) {
    try {
        repository.install(path);
    } catch (const PackImportException& error) {
        return error.message();
    }
    return QStringLiteral("(installed)");
}

TEST(PackSizeLimit, ArchiveOfExactlyTheLimitInstallsAndOneByteMoreIsRefused) {
    QTemporaryDir temp;
    const LocalPackRepository repository(temp.filePath("packs"));
    const QByteArray exact = packOfArchiveSize(kLimit);
    ASSERT_EQ(exact.size(), kLimit);

    const QString tooLarge = test::writeArchive(temp, exact + QByteArray(1, '\0'), "large.tocko");
    EXPECT_EQ(refusalOf(repository, tooLarge), "Tocko packs must be 25 MB or smaller.");

    const SoundPackPtr pack = repository.install(test::writeArchive(temp, exact, "exact.tocko"));
    EXPECT_EQ(pack->id, "test-pack");
    EXPECT_GT(QFileInfo(*pack->directory + "/pad.bin").size(), kLimit - 4096);
}

TEST(PackSizeLimit, UnderstatedSizesStopAtTheLimitAndLeaveNoFolder) {
    QTemporaryDir temp;
    const QString packs = temp.filePath("packs");
    const LocalPackRepository repository(packs);
    const QByteArray honest = ArchiveBuilder()
                                  .pack(test::validManifest())
                                  .file("bomb.bin", QByteArray(kLimit + 4 * 1024 * 1024, '\0'))
                                  .bytes();
    ASSERT_LT(honest.size(), 1024 * 1024);  // zeros inflate about a thousandfold
    const QString bomb = test::writeArchive(temp, test::withDeclaredSizes(honest, 1000));
    EXPECT_EQ(refusalOf(repository, bomb), "The unpacked pack exceeds 25 MB.");
    EXPECT_TRUE(QDir(packs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
}  // namespace tocko
