#pragma once
// A pack folder that appears whole or not at all, the way databases commit: the files are written
// into a staging folder inside the packs folder, synced to disk in one pass, and the folder is
// renamed into place; the packs folder is synced after the rename. A staging folder's name starts
// with a dot, which no pack id can, and names the process that writes it, so one left behind by a
// killed install is recognised and removed without touching an install still under way.

#include <QString>
#include <QStringList>

namespace tocko {

class PackStaging {
public:
    // Creates a new staging folder in `packsFolder`. Throws PackFileError.
    explicit PackStaging(const QString& packsFolder);
    // Removes the staging folder unless it was committed.
    ~PackStaging();
    PackStaging(const PackStaging&) = delete;
    PackStaging& operator=(const PackStaging&) = delete;

    const QString& path() const { return path_; }

    // Writes one file below the staging folder (`relative` is already safe), creating its
    // folders. Writeback starts at once; the file is synced by commit(). Throws PackFileError.
    void write(const QString& relative, const QByteArray& data);
    // Moves a file written by another staging folder of the same packs folder to `relative`,
    // replacing one of that name (the last of repeated names wins, as with write). Throws
    // PackFileError.
    void adopt(const QString& relative, const QString& writtenPath);

    // Syncs every written file and folder, renames the staging folder to `target` (which must
    // not exist) and syncs the packs folder. Throws PackFileError; the staging folder is then
    // removed by the destructor.
    void commitAs(const QString& target);

    // True for a name in the packs folder that belongs to a staging folder.
    static bool isStagingName(const QString& name);
    // Removes the staging folders in `packsFolder` whose writing process is gone.
    static void removeAbandoned(const QString& packsFolder);

private:
    // The target path of `relative`, its folders created and noted for the sync.
    QString prepare(const QString& relative);

    QString packsFolder_;
    QString path_;
    QStringList files_;
    QStringList folders_;
    bool committed_ = false;
};

// Syncs a file or folder already written to disk; false when the system refuses.
bool syncPath(const QString& path);
#if defined(__linux__)
// Syncs everything written to the file system that holds `path`; false when the system refuses.
bool syncFileSystemOf(const QString& path);
#endif

}  // namespace tocko
