#include "app/packs/pack_archive_reader.h"

#include "app/packs/pack_archive.h"
#include "app/packs/pack_import_exception.h"

#include <QFile>

#include <libdeflate.h>

#include <algorithm>
#include <new>

namespace tocko {

namespace {

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileClose>;

[[noreturn]] void notAnArchive() { throw PackImportException(QStringLiteral("This is not a valid .tocko archive.")); }

[[noreturn]] void tooLarge() {
    throw PackImportException(QStringLiteral("The unpacked pack exceeds 25 MB."), PackImportException::Reason::tooLarge);
}

zip_t* openFromMemory(const QByteArray& bytes) {
    if (bytes.isEmpty()) notAnArchive();  // libzip would open it as a new, empty archive
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        notAnArchive();
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);  // still ours when the open failed
        notAnArchive();
    }
    return archive;
}

zip_t* openFile(const QString& path) {
    if (QFile(path).size() == 0) notAnArchive();  // libzip would open it as a new, empty archive
    int error = 0;
    // ZIP_RDONLY alone: an empty file is not opened as a new archive, and nothing is ever written.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive) notAnArchive();
    return archive;
}

std::int64_t fileSize(const QString& path) { return QFile(path).size(); }

// Reads an entry as libzip hands it out (inflated, or still compressed with ZIP_FL_COMPRESSED),
// never more than `limit` bytes: the first buffer is `first` bytes; one more byte than `limit`
// read means the entry is larger. libzip checks the inflated bytes' CRC at their end.
QByteArray readEntry(zip_t* archive, zip_uint64_t index, zip_flags_t flags, std::int64_t first, std::int64_t limit) {
    ZipFileHandle file(zip_fopen_index(archive, index, flags));
    if (!file) notAnArchive();
    QByteArray data;
    data.resize(std::min(first, limit) + 1);
    std::int64_t filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (filled > limit) tooLarge();
            data.resize(std::min<std::int64_t>(std::max<std::int64_t>(filled * 2, 65536), limit + 1));
        }
        const zip_int64_t read = zip_fread(file.get(), data.data() + filled, data.size() - filled);
        if (read < 0) notAnArchive();
        if (read == 0) break;
        filled += read;
    }
    if (filled > limit) tooLarge();
    data.truncate(filled);
    return data;
}

// Deflated, unencrypted entries are inflated in one pass each into a buffer of their declared
// size, which is two to three times faster than inflating through libzip.
bool inflatesWhole(const zip_stat_t& stat) {
    constexpr zip_uint64_t kFields =
        ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    return (stat.valid & kFields) == kFields && stat.comp_method == ZIP_CM_DEFLATE &&
           stat.encryption_method == ZIP_EM_NONE;
}

}  // namespace

void PackArchiveReader::ZipDiscard::operator()(zip_t* archive) const { zip_discard(archive); }

void PackArchiveReader::DecompressorFree::operator()(libdeflate_decompressor* decompressor) const {
    libdeflate_free_decompressor(decompressor);
}

PackArchiveReader::PackArchiveReader(const QByteArray& bytes) : PackArchiveReader(openFromMemory(bytes), bytes.size()) {}

PackArchiveReader::PackArchiveReader(const QString& path) : PackArchiveReader(openFile(path), fileSize(path)) {}

PackArchiveReader::PackArchiveReader(zip_t* archive, std::int64_t archiveSize)
    : archiveSize_(archiveSize), archive_(archive), decompressor_(libdeflate_alloc_decompressor()) {
    if (!decompressor_) throw std::bad_alloc();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) notAnArchive();
    std::uint64_t declaredTotal = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, i, 0, &stat) != 0) notAnArchive();
        if (!(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) notAnArchive();
        declaredTotal += std::min<std::uint64_t>(stat.size, kPackSizeLimit + 1);
        if (declaredTotal > std::uint64_t(kPackSizeLimit)) tooLarge();
        QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(u'/')) continue;
        files_.push_back({zip_uint64_t(i), stat, std::move(name)});
    }
}

PackArchiveReader::~PackArchiveReader() = default;
PackArchiveReader::PackArchiveReader(PackArchiveReader&&) noexcept = default;

std::optional<QByteArray> PackArchiveReader::inflateWhole(const Entry& entry, std::int64_t capacity) {
    const QByteArray compressed =
        readEntry(archive_.get(), entry.index, ZIP_FL_COMPRESSED, std::int64_t(entry.stat.comp_size), archiveSize_);
    QByteArray data(capacity, Qt::Uninitialized);
    std::size_t inflated = 0;
    const libdeflate_result result =
        libdeflate_deflate_decompress(decompressor_.get(), compressed.constData(), std::size_t(compressed.size()),
                                      data.data(), std::size_t(capacity), &inflated);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE) return std::nullopt;
    if (result != LIBDEFLATE_SUCCESS) notAnArchive();
    if (qsizetype(inflated) < data.size()) {
        data.truncate(qsizetype(inflated));
        data.squeeze();  // a buffer of the whole budget is not kept for a small entry
    }
    if (libdeflate_crc32(0, data.constData(), std::size_t(data.size())) != entry.stat.crc) notAnArchive();
    return data;
}

std::optional<QByteArray> PackArchiveReader::readDeclared(const Entry& entry) {
    if (!inflatesWhole(entry.stat)) return std::nullopt;
    return inflateWhole(entry, std::int64_t(entry.stat.size));
}

QByteArray PackArchiveReader::read(const Entry& entry, std::int64_t budget) {
    if (!inflatesWhole(entry.stat))
        return readEntry(archive_.get(), entry.index, 0, std::int64_t(entry.stat.size), budget);
    // Most entries are as large as they say; one that is larger gets what is left of the limit.
    if (std::int64_t(entry.stat.size) <= budget)
        if (std::optional<QByteArray> data = inflateWhole(entry, std::int64_t(entry.stat.size))) return std::move(*data);
    std::optional<QByteArray> data = inflateWhole(entry, budget);
    if (!data) tooLarge();
    return std::move(*data);
}

}  // namespace tocko
