#include "app/packs/pack_staging.h"

#include "app/packs/pack_import_exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tocko {

namespace {

const QString kStagingPrefix = QStringLiteral(".staging-");

[[noreturn]] void fileError(const QString& what, const QString& path) {
    throw PackFileError(QStringLiteral("Could not %1 %2").arg(what, path));
}

// The process that writes a staging folder, from its name ".staging-<pid>-<random>".
qint64 writerOf(const QString& name) {
    bool ok = false;
    const qint64 pid = name.mid(kStagingPrefix.size()).section(u'-', 0, 0).toLongLong(&ok);
    return ok ? pid : 0;
}

bool processAlive(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Opens the path and hands its descriptor to `sync` (fsync, syncfs).
bool syncThrough(const QString& path, int (*sync)(int)) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = sync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool syncPath(const QString& path) { return syncThrough(path, ::fsync); }

#if defined(__linux__)
bool syncFileSystemOf(const QString& path) { return syncThrough(path, ::syncfs); }
#endif

PackStaging::PackStaging(const QString& packsFolder) : packsFolder_(packsFolder) {
    const QString name = kStagingPrefix + QString::number(QCoreApplication::applicationPid()) + u'-' +
                         QString::number(QRandomGenerator::global()->generate64(), 16);
    path_ = packsFolder + u'/' + name;
    if (!QDir().mkdir(path_)) fileError(QStringLiteral("create the staging folder"), path_);
    folders_.append(path_);
}

PackStaging::~PackStaging() {
    if (!committed_) QDir(path_).removeRecursively();
}

QString PackStaging::prepare(const QString& relative) {
    const QString target = path_ + u'/' + relative;
    const QString folder = QFileInfo(target).path();
    if (!folders_.contains(folder)) {
        if (!QDir().mkpath(folder)) fileError(QStringLiteral("create the folder of"), target);
        // Every level between the staging folder and this one is new and needs its entry synced.
        for (QString level = folder; level.size() > path_.size() && !folders_.contains(level);
             level = QFileInfo(level).path())
            folders_.append(level);
    }
    return target;
}

void PackStaging::adopt(const QString& relative, const QString& writtenPath) {
    const QString target = prepare(relative);
    if (::rename(QFile::encodeName(writtenPath).constData(), QFile::encodeName(target).constData()) != 0)
        fileError(QStringLiteral("move a file to"), target);
    if (!files_.contains(target)) files_.append(target);
}

void PackStaging::write(const QString& relative, const QByteArray& data) {
    const QString target = prepare(relative);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
        throw PackFileError(QStringLiteral("Could not write %1: %2").arg(target, file.errorString()));
#ifdef SYNC_FILE_RANGE_WRITE
    // Starts the writeback now, so that the one sync at the end mostly waits for what is already
    // on its way instead of writing everything then.
    ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    if (!files_.contains(target)) files_.append(target);
}

void PackStaging::commitAs(const QString& target) {
#if defined(__linux__)
    // Every written file and folder in one pass over the file system, as `sync -f` does: a sync
    // of each file costs a journal commit of its own.
    if (!syncFileSystemOf(path_)) fileError(QStringLiteral("sync"), path_);
#else
    for (const QString& file : std::as_const(files_))
        if (!syncPath(file)) fileError(QStringLiteral("sync"), file);
    for (const QString& folder : std::as_const(folders_))
        if (!syncPath(folder)) fileError(QStringLiteral("sync"), folder);
#endif
#ifdef RENAME_NOREPLACE
    // Never replaces a pack that appeared since it was checked, not even an empty folder.
    const bool renamed = ::renameat2(AT_FDCWD, QFile::encodeName(path_).constData(), AT_FDCWD,
                                     QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0;
#else
    const bool renamed = !QFileInfo::exists(target) && QDir().rename(path_, target);
#endif
    if (!renamed) fileError(QStringLiteral("move the new pack to"), target);
    committed_ = true;
    if (!syncPath(packsFolder_)) {
        // A pack whose place in the packs folder may not survive a power loss is no install.
        QDir(target).removeRecursively();
        fileError(QStringLiteral("sync"), packsFolder_);
    }
}

bool PackStaging::isStagingName(const QString& name) { return name.startsWith(kStagingPrefix); }

void PackStaging::removeAbandoned(const QString& packsFolder) {
    const QDir dir(packsFolder);
    const QStringList names = dir.entryList({kStagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!processAlive(writerOf(name))) QDir(dir.filePath(name)).removeRecursively();
    }
}

}  // namespace tocko
