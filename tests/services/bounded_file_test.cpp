// readBoundedFile: what fits the bound is read whole; what does not is refused before it is read.

#include "app/catalog/bounded_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace tocko {
namespace {

constexpr qint64 kBound = 3 * 1024 * 1024;

using Reason = BoundedReadError::Reason;

std::optional<Reason> refusalOf(const QString& path, qint64 bound = kBound) {
    try {
        readBoundedFile(path, bound);
    } catch (const BoundedReadError& error) {
        return error.reason();
    }
    return std::nullopt;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return file.fileName();
}

// What this process has read through read() and its kin, from /proc/self/io.
qint64 bytesReadSoFar() {
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

TEST(BoundedFile, ReadsAFileOfUpToTheBoundWholeAndRefusesOneByteMore) {
    QTemporaryDir temp;
    QByteArray exact(kBound, 'x');
    exact[0] = 'a';
    exact[kBound - 1] = 'z';
    EXPECT_EQ(readBoundedFile(writeFile(temp, "exact.png", exact), kBound), exact);
    EXPECT_EQ(readBoundedFile(writeFile(temp, "empty.png", {}), kBound), QByteArray());
    EXPECT_EQ(refusalOf(writeFile(temp, "over.png", exact + 'x')), Reason::tooLarge);
}

TEST(BoundedFile, ASparseGigabyteIsRefusedWithoutReadingIt) {
    QTemporaryDir temp;
    const QString path = temp.filePath("huge.png");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(1) << 30));  // a hole: no block of it is on disk
    }
    const qint64 before = bytesReadSoFar();
    EXPECT_EQ(refusalOf(path), Reason::tooLarge);
    EXPECT_LT(bytesReadSoFar() - before, 64 * 1024) << "the file was read";
}

TEST(BoundedFile, MissingAndUnreadableFilesAreToldApart) {
    QTemporaryDir temp;
    EXPECT_EQ(refusalOf(temp.filePath("gone.png")), Reason::missing);
    EXPECT_EQ(refusalOf(temp.path()), Reason::unreadable);  // a folder
    const QString pipe = temp.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(refusalOf(pipe), Reason::unreadable);  // refused without waiting for a writer
    if (::geteuid() != 0) {
        const QString locked = writeFile(temp, "locked.png", "x");
        QFile::setPermissions(locked, {});
        EXPECT_EQ(refusalOf(locked), Reason::unreadable);
    }
}

}  // namespace
}  // namespace tocko
