#include "app/packs/pack_archive.h"

#include "app/packs/pack_import_exception.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace tocko {

namespace {

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileClose>;
struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};
using Decompressor = std::unique_ptr<libdeflate_decompressor, DecompressorFree>;

[[noreturn]] void notAnArchive() { throw PackImportException(QStringLiteral("This is not a valid .tocko archive.")); }

[[noreturn]] void tooLarge() { throw PackImportException(QStringLiteral("The unpacked pack exceeds 25 MB.")); }

ZipHandle openFromMemory(const QByteArray& bytes) {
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
    return ZipHandle(archive);
}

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
// size, which is two to three times faster than inflating through libzip, and several at a time.
bool inflatesWhole(const zip_stat_t& stat) {
    constexpr zip_uint64_t kFields =
        ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    return (stat.valid & kFields) == kFields && stat.comp_method == ZIP_CM_DEFLATE &&
           stat.encryption_method == ZIP_EM_NONE;
}

struct Listed {
    zip_uint64_t index;
    zip_stat_t stat;
    QString name;
};

// One entry inflated into at most `capacity` bytes; empty when it holds more than that. Throws
// "not a valid archive" for bad data or a wrong CRC.
std::optional<QByteArray> inflateWhole(zip_t* archive, const Listed& entry, std::int64_t capacity,
                                       std::int64_t archiveSize, libdeflate_decompressor* decompressor) {
    const QByteArray compressed =
        readEntry(archive, entry.index, ZIP_FL_COMPRESSED, std::int64_t(entry.stat.comp_size), archiveSize);
    QByteArray data(capacity, Qt::Uninitialized);
    std::size_t inflated = 0;
    const libdeflate_result result =
        libdeflate_deflate_decompress(decompressor, compressed.constData(), std::size_t(compressed.size()), data.data(),
                                      std::size_t(capacity), &inflated);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE) return std::nullopt;
    if (result != LIBDEFLATE_SUCCESS) notAnArchive();
    if (qsizetype(inflated) < data.size()) {
        data.truncate(qsizetype(inflated));
        data.squeeze();  // a buffer of the whole budget is not kept for a small entry
    }
    if (libdeflate_crc32(0, data.constData(), std::size_t(data.size())) != entry.stat.crc) notAnArchive();
    return data;
}

// A reader of its own (a zip_t is not shared between threads) over the archive's bytes.
class EntryInflater {
public:
    explicit EntryInflater(const QByteArray& bytes)
        : archiveSize_(bytes.size()), archive_(openFromMemory(bytes)), decompressor_(libdeflate_alloc_decompressor()) {
        if (!decompressor_) throw std::bad_alloc();
    }

    std::optional<QByteArray> whole(const Listed& entry, std::int64_t capacity) {
        return inflateWhole(archive_.get(), entry, capacity, archiveSize_, decompressor_.get());
    }
    // An entry the first pass could not inflate into its declared size, never past `budget` bytes.
    QByteArray bounded(const Listed& entry, std::int64_t budget) {
        if (!inflatesWhole(entry.stat))
            return readEntry(archive_.get(), entry.index, 0, std::int64_t(entry.stat.size), budget);
        std::optional<QByteArray> data = whole(entry, budget);
        if (!data) tooLarge();
        return std::move(*data);
    }
    zip_t* archive() const { return archive_.get(); }

private:
    std::int64_t archiveSize_;
    ZipHandle archive_;
    Decompressor decompressor_;
};

// Inflates every entry that inflates whole into its declared size, on up to four threads: the
// entries hold sounds of a few MB each, and inflating is most of an import. What went wrong with
// an entry is kept for it, so that the caller reports problems in archive order.
struct FirstPass {
    std::vector<std::optional<QByteArray>> data;
    std::vector<std::exception_ptr> errors;
};

FirstPass inflateDeclared(const QByteArray& bytes, const std::vector<Listed>& listed) {
    FirstPass pass{std::vector<std::optional<QByteArray>>(listed.size()),
                   std::vector<std::exception_ptr>(listed.size())};
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (inflatesWhole(listed[i].stat)) todo.push_back(i);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        try {
            EntryInflater inflater(bytes);
            for (std::size_t at = next++; at < todo.size(); at = next++) {
                const std::size_t i = todo[at];
                try {
                    pass.data[i] = inflater.whole(listed[i], std::int64_t(listed[i].stat.size));
                } catch (...) {
                    pass.errors[i] = std::current_exception();
                }
            }
        } catch (...) {
            // No reader for this thread; the entries it did not take are inflated by the others
            // or again, one by one, by the caller.
        }
    };
    const std::size_t threads =
        std::min<std::size_t>({todo.size(), std::max(1u, std::thread::hardware_concurrency()), 4});
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running share the rest
        }
    }
    work();
    for (std::thread& helper : helpers) helper.join();
    return pass;
}

}  // namespace

PackArchive PackArchive::decode(const QByteArray& bytes) {
    EntryInflater inflater(bytes);
    zip_t* archive = inflater.archive();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) notAnArchive();

    std::vector<Listed> listed;
    std::uint64_t declaredTotal = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, i, 0, &stat) != 0) notAnArchive();
        if (!(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) notAnArchive();
        declaredTotal += std::min<std::uint64_t>(stat.size, kPackSizeLimit + 1);
        if (declaredTotal > std::uint64_t(kPackSizeLimit)) tooLarge();
        const QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(u'/')) continue;
        listed.push_back({zip_uint64_t(i), stat, name});
    }

    // The declared sizes add up to no more than the limit, so the first pass stays within it.
    // In archive order, an entry it left out or found larger than declared is inflated within
    // what is left of the limit.
    FirstPass pass = inflateDeclared(bytes, listed);
    PackArchive result;
    result.files_.reserve(listed.size());
    std::int64_t budget = kPackSizeLimit;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (pass.errors[i]) std::rethrow_exception(pass.errors[i]);
        QByteArray data = pass.data[i] ? std::move(*pass.data[i]) : inflater.bounded(listed[i], budget);
        if (data.size() > budget) tooLarge();
        budget -= data.size();
        result.byName_.insert(listed[i].name, result.files_.size());
        result.files_.push_back({listed[i].name, std::move(data)});
    }
    return result;
}

const PackArchiveEntry* PackArchive::find(const QString& name) const {
    const auto it = byName_.constFind(name);
    return it == byName_.constEnd() ? nullptr : &files_[*it];
}

}  // namespace tocko
