#pragma once
// Reads the file entries of a .tocko archive one at a time, from its bytes in memory or straight
// from the file, so that an install holds one entry at a time rather than the whole archive and
// everything in it. Opening checks the declared sizes against the unpacked-size limit; reading
// an entry checks the bytes actually inflated against what the caller has left of it.

#include <QByteArray>
#include <QString>

#include <zip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct libdeflate_decompressor;

namespace tocko {

class PackArchiveReader {
public:
    struct Entry {
        zip_uint64_t index;
        zip_stat_t stat;
        QString name;  // as stored, "/"-separated
    };

    // Both throw PackImportException: "This is not a valid .tocko archive." when libzip cannot
    // read the archive, "The unpacked pack exceeds 25 MB." when the declared sizes add up to more
    // than kPackSizeLimit. `bytes` must outlive the reader.
    explicit PackArchiveReader(const QByteArray& bytes);
    explicit PackArchiveReader(const QString& path);
    ~PackArchiveReader();
    PackArchiveReader(PackArchiveReader&&) noexcept;

    // File entries only, in archive order; directory entries ("…/") are left out.
    const std::vector<Entry>& files() const { return files_; }

    // The entry inflated into a buffer of its declared size; empty when it holds more than that
    // or is not a plain deflated one. Throws "not a valid archive" for bad data or a wrong CRC.
    std::optional<QByteArray> readDeclared(const Entry& entry);
    // The entry, never more than `budget` bytes: throws "exceeds 25 MB" past it.
    QByteArray read(const Entry& entry, std::int64_t budget);

private:
    struct ZipDiscard {
        void operator()(zip_t* archive) const;
    };
    struct DecompressorFree {
        void operator()(libdeflate_decompressor* decompressor) const;
    };

    explicit PackArchiveReader(zip_t* archive, std::int64_t archiveSize);
    std::optional<QByteArray> inflateWhole(const Entry& entry, std::int64_t capacity);

    std::int64_t archiveSize_;
    std::unique_ptr<zip_t, ZipDiscard> archive_;
    std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor_;
    std::vector<Entry> files_;
};

}  // namespace tocko
