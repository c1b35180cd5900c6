#pragma once
// A .tocko archive decoded in memory: every file entry with its uncompressed bytes, in archive
// order. Decoding enforces the unpacked-size limit on the bytes actually inflated, so an archive
// that understates its sizes stops as soon as it passes the limit.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace tocko {

inline constexpr std::int64_t kPackSizeLimit = 25 * 1024 * 1024;

struct PackArchiveEntry {
    QString name;  // as stored, "/"-separated
    QByteArray data;
};

class PackArchive {
public:
    // Throws PackImportException: "This is not a valid .tocko archive." when libzip cannot read
    // it, "The unpacked pack exceeds 25 MB." when the declared or the inflated sizes add up to
    // more than kPackSizeLimit.
    static PackArchive decode(const QByteArray& bytes);
    // Adds an entry after the others. An install that streams its entries to disk builds the
    // archive the checks look at this way.
    void add(PackArchiveEntry entry);

    // File entries only; directory entries ("…/") are left out.
    const std::vector<PackArchiveEntry>& files() const { return files_; }
    // The file entry of exactly this name (the last one when the archive repeats a name, as
    // that one is what ends up on disk); nullptr when there is none.
    const PackArchiveEntry* find(const QString& name) const;

private:
    std::vector<PackArchiveEntry> files_;
    QHash<QString, std::size_t> byName_;
};

}  // namespace tocko
