// loudness_report ASSETS_DIR [PACK_FOLDER...]: how loud each built-in pack and each installed pack
// folder types, in LUFS, before and after its levelling gain, and the spread in LU.

#include "app/loudness/stroke_loudness.h"
#include "app/packs/pack_loudness.h"
#include "app/packs/pack_manifest_reader.h"

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

struct Row {
    QString name;
    double lufs;
    double gain;
};

void print(const std::vector<Row>& rows) {
    double low = 1e9, high = -1e9, lowAfter = 1e9, highAfter = -1e9;
    std::printf("| Pack | Before (LUFS) | Gain (dB) | After (LUFS) |\n|---|---|---|---|\n");
    for (const Row& row : rows) {
        const double after = row.lufs + tocko::loudness::gainDb(row.gain);
        std::printf("| %s | %.1f | %+.1f | %.1f |\n", row.name.toUtf8().constData(), row.lufs,
                    tocko::loudness::gainDb(row.gain), after);
        low = std::min(low, row.lufs), high = std::max(high, row.lufs);
        lowAfter = std::min(lowAfter, after), highAfter = std::max(highAfter, after);
    }
    std::printf("Spread: %.1f LU before, %.1f LU after\n\n", high - low, highAfter - lowAfter);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR [PACK_FOLDER...]\n", argv[0]);
        return 2;
    }
    try {
        const QString assets = QString::fromLocal8Bit(argv[1]);
        std::vector<Row> builtIn;
        for (const tocko::SoundPackPtr& pack : tocko::builtInPacks())
            builtIn.push_back({pack->id, tocko::packLoudness(*pack, assets), pack->gain});
        print(builtIn);
        std::vector<Row> installed;
        for (int i = 2; i < argc; ++i) {
            const QString folder = QString::fromLocal8Bit(argv[i]);
            const tocko::SoundPackPtr pack =
                tocko::packFromManifest(tocko::readManifestFile(QDir(folder).filePath("manifest.json")), folder);
            installed.push_back({pack->id, tocko::packLoudness(*pack, assets), pack->gain});
        }
        if (!installed.empty()) print(installed);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "loudness_report: %s\n", error.what());
        return 1;
    }
    return 0;
}
