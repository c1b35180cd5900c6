#include "app/packs/pack_archive_writer.h"

#include "app/packs/pack_import_exception.h"

#include <zip.h>

#include <ctime>
#include <memory>

namespace tocko {

namespace {

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Every entry carries this one time (2000-01-01), not the moment of writing: the same files make
// the same archive, byte for byte, whenever they are written.
constexpr time_t kEntryTime = 946684800;

[[noreturn]] void fail(const char* what) {
    throw PackFileError(QStringLiteral("Could not write the pack archive: %1").arg(QString::fromUtf8(what)));
}

}  // namespace

QByteArray writePackArchive(const std::vector<PackArchiveEntry>& files) {
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) fail(zip_error_strerror(&error));
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive) fail(zip_error_strerror(&error));
    // The archive releases the buffer when it closes; the bytes are still to be read from it.
    zip_source_keep(buffer.get());
    for (const PackArchiveEntry& entry : files) {
        zip_source_t* data = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index = data ? zip_file_add(archive, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data) zip_source_free(data);
            const std::string message = zip_strerror(archive);
            zip_discard(archive);
            fail(message.c_str());
        }
        zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 1);
        zip_file_set_mtime(archive, zip_uint64_t(index), kEntryTime, 0);
    }
    if (zip_close(archive) != 0) {
        const std::string message = zip_strerror(archive);
        zip_discard(archive);
        fail(message.c_str());
    }

    zip_stat_t stat;
    if (zip_source_stat(buffer.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || zip_source_open(buffer.get()) != 0)
        fail("the written archive cannot be read back");
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (read != zip_int64_t(stat.size)) fail("the written archive cannot be read back");
    return bytes;
}

}  // namespace tocko
