// tocko-pack: checks, installs and creates .tocko sound packs with the application's own code.

#include "app/packs/foreign/mechvibes_import.h"
#include "app/packs/pack_import_exception.h"
#include "app/packs/pack_inspection.h"
#include "app/packs/pack_repository.h"
#include "tools/tocko_pack/pack_folder_archiver.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <new>

namespace {

using tocko::LocalPackRepository;
using tocko::PackImportException;

constexpr const char* kUsage =
    "usage: tocko-pack check FILE\n"
    "       tocko-pack install FILE [--packs-dir DIR]\n"
    "       tocko-pack create FOLDER FILE\n"
    "       tocko-pack import SOURCE -o FILE   (a Mechvibes pack: folder, config.json or .zip)\n";

void printLine(std::FILE* stream, const QString& text) { std::fprintf(stream, "%s\n", text.toUtf8().constData()); }

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Validates the archive exactly as an import does and prints "OK <id>".
int check(const QString& file) {
    const tocko::PackInspection inspection = tocko::inspectPackArchive(LocalPackRepository::readArchiveFile(file));
    printLine(stdout, QStringLiteral("OK ") + inspection.id);
    return 0;
}

int install(const QString& file, const QString& packsDir) {
    const LocalPackRepository repository = packsDir.isEmpty() ? LocalPackRepository() : LocalPackRepository(packsDir);
    printLine(stdout, *repository.install(file)->directory);
    return 0;
}

int create(const QString& folder, const QString& file) {
    const QString error = tocko::tools::archivePackFolder(folder, file);
    if (!error.isEmpty()) {
        printLine(stderr, error);
        return 1;
    }
    return check(file);
}

// Converts a pack of the other format and writes the .tocko whole or not at all. Prints
// "OK <id>", then the import's report a sentence a line.
int importPack(const QString& source, const QString& file) {
    const tocko::ForeignPackImport result = tocko::importMechvibesPack(source);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(result.archive) != result.archive.size() || !out.commit()) {
        printLine(stderr, QStringLiteral("Could not write %1: %2").arg(file, out.errorString()));
        return 1;
    }
    printLine(stdout, QStringLiteral("OK ") + result.id);
    for (const QString& line : tocko::importReport(result)) printLine(stdout, line);
    return 0;
}

int run(const QStringList& args) {
    if (args.size() == 2 && args[0] == "check") return check(args[1]);
    if (args.size() == 2 && args[0] == "install") return install(args[1], {});
    if (args.size() == 4 && args[0] == "install" && args[2] == "--packs-dir") return install(args[1], args[3]);
    if (args.size() == 3 && args[0] == "create") return create(args[1], args[2]);
    if (args.size() == 4 && args[0] == "import" && args[2] == "-o") return importPack(args[1], args[3]);
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The same application name as the program, so the default packs folder is the program's.
    QCoreApplication::setApplicationName(QStringLiteral("TockoTap"));
    try {
        return run(QCoreApplication::arguments().mid(1));
    } catch (const PackImportException& error) {
        printLine(stderr, error.message());
    } catch (const std::bad_alloc&) {
        printLine(stderr, QStringLiteral("There is not enough memory for this pack."));
    } catch (const std::exception& error) {
        printLine(stderr, QString::fromUtf8(error.what()));
    }
    return 1;
}
