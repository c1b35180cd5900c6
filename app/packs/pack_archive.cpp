#include "app/packs/pack_archive.h"

#include "app/packs/pack_import_exception.h"

#include <zip.h>

#include <algorithm>
#include <memory>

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

[[noreturn]] void notAnArchive() {
    throw PackImportException(QStringLiteral("This is not a valid .tocko archive."));
}

[[noreturn]] void tooLarge() {
    throw PackImportException(QStringLiteral("The unpacked pack exceeds 25 MB."));
}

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

// Inflates one entry, never past `budget` bytes: the declared size only sizes the first buffer.
QByteArray inflate(zip_t* archive, zip_uint64_t index, std::int64_t declared, std::int64_t budget) {
    ZipFileHandle file(zip_fopen_index(archive, index, 0));
    if (!file) notAnArchive();
    QByteArray data;
    data.resize(std::min(declared, budget) + 1);  // one spare byte shows an understated size
    std::int64_t filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (filled > budget) tooLarge();
            data.resize(std::min<std::int64_t>(std::max<std::int64_t>(filled * 2, 65536), budget + 1));
        }
        const zip_int64_t read = zip_fread(file.get(), data.data() + filled, data.size() - filled);
        if (read < 0) notAnArchive();
        if (read == 0) break;
        filled += read;
    }
    if (filled > budget) tooLarge();
    data.truncate(filled);
    return data;
}

}  // namespace

PackArchive PackArchive::decode(const QByteArray& bytes) {
    ZipHandle archive = openFromMemory(bytes);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) notAnArchive();

    struct Listed {
        zip_uint64_t index;
        QString name;
        std::int64_t declared;
    };
    std::vector<Listed> listed;
    std::uint64_t declaredTotal = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), i, 0, &stat) != 0) notAnArchive();
        if (!(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) notAnArchive();
        declaredTotal += std::min<std::uint64_t>(stat.size, kPackSizeLimit + 1);
        if (declaredTotal > std::uint64_t(kPackSizeLimit)) tooLarge();
        const QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(u'/')) continue;
        listed.push_back({zip_uint64_t(i), name, std::int64_t(stat.size)});
    }

    PackArchive result;
    result.files_.reserve(listed.size());
    std::int64_t budget = kPackSizeLimit;
    for (const Listed& entry : listed) {
        QByteArray data = inflate(archive.get(), entry.index, entry.declared, budget);
        budget -= data.size();
        result.byName_.insert(entry.name, result.files_.size());
        result.files_.push_back({entry.name, std::move(data)});
    }
    return result;
}

const PackArchiveEntry* PackArchive::find(const QString& name) const {
    const auto it = byName_.constFind(name);
    return it == byName_.constEnd() ? nullptr : &files_[*it];
}

}  // namespace tocko
