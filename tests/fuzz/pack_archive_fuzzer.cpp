// Feeds arbitrary bytes to the pack importer: archive decoding, manifest checks and installation
// into a temporary packs folder. Besides crashes it stops on any of these: an error other than
// the importer's own, a folder left behind by a refused archive, or a file written outside the
// packs folder.

#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_repository.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "pack_archive fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir sandbox;
    static const tocko::LocalPackRepository repository(sandbox.filePath("packs/inner"));
    static const QDir packs(repository.root());

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const tocko::SoundPackPtr pack = repository.installArchive(bytes);
        if (repository.load().size() != 1) fail("an installed pack does not list");
        repository.deletePack(*pack);
    } catch (const tocko::PackImportException&) {
    } catch (const tocko::PackFileError&) {
    }
    if (!packs.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        fail("a folder is left in the packs folder");
    if (QDir(sandbox.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) != QStringList{"packs"} ||
        QDir(sandbox.filePath("packs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) != QStringList{"inner"})
        fail("something was written outside the packs folder");
    return 0;
}
