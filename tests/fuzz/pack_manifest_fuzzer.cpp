// Feeds arbitrary manifest text to the pack importer inside a well-formed archive, so the manifest
// checks and the sound mapping are reached on every run (random archive bytes rarely get past
// zip's checksums). The archive also holds a few sounds a manifest may name, among them a fake
// WAV, a case variant and a name that leaves the folder; an installed pack is read back, edited
// and removed.

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_repository.h"

#include <QDir>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "pack_manifest fuzzer: %s\n", what);
    std::abort();
}

QByteArray wav() {
    QByteArray bytes("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    bytes.append(QByteArray(40, '\x01'));
    return bytes;
}

// The archive, written by libzip into memory.
QByteArray archiveWith(const QByteArray& manifest, const QByteArray& manifestName) {
    const std::vector<std::pair<QByteArray, QByteArray>> entries = {
        {manifestName, manifest}, {"a.wav", wav()}, {"s/b.wav", wav()}, {"Click.WAV", wav()},
        {"fake.wav", QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00xxxxxx", 16)}, {"short.wav", "RIFF"},
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(memory);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (!archive) fail("zip_open_from_source");
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(archive, data.constData(), data.size(), 0);
        zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE);
    }
    if (zip_close(archive) != 0) fail("zip_close");
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_source_stat(memory, &stat) == 0 && zip_source_open(memory) == 0) {
        bytes.resize(qsizetype(stat.size));
        zip_source_read(memory, bytes.data(), stat.size);
        zip_source_close(memory);
    }
    zip_source_free(memory);
    zip_error_fini(&error);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir sandbox;
    static const tocko::LocalPackRepository repository(sandbox.filePath("packs"));
    static const QDir packs(repository.root());
    if (size == 0) return 0;

    // The first byte puts the manifest at the top or in a sub-folder.
    const QByteArray manifestName = data[0] & 1 ? "pack/manifest.json" : "manifest.json";
    const QByteArray manifest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        const tocko::SoundPackPtr pack = repository.installArchive(archiveWith(manifest, manifestName));
        const QList<tocko::SoundPackPtr> listed = repository.load();
        if (listed.size() != 1 || listed[0]->sounds != pack->sounds) fail("the installed pack reads back differently");
        try {
            repository.updateMetadata(*pack, pack->name, pack->kind, pack->key, pack->color);
        } catch (const tocko::PackImportException&) {
        }
        repository.deletePack(*pack);
    } catch (const tocko::PackImportException&) {
    } catch (const tocko::PackFileError&) {
    }
    if (!packs.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        fail("a folder is left in the packs folder");
    return 0;
}
