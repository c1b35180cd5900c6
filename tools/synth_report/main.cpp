// tocko_synth_report ASSET_DIR [SHEET_PNG [PLACES_SHEET_PNG]]: measures every built-in recording,
// prints one line per recording, a summary, the distance between every two packs and, pack by
// pack, how far apart its board places sound; draws the spectrogram sheet of the category
// recordings and the sheet of every place's press for a listening review.

#include "tools/synth/recording_list.h"
#include "tools/synth_report/recording_analysis.h"
#include "tools/synth_report/listening_sheet.h"
#include "tools/synth_report/pack_distance.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>

namespace {

struct Range {
    double low = INFINITY;
    double high = -INFINITY;
    void add(double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

using tocko::synth::RecordingMeasures;

// Each place of a pack as the spread compares them: its press and its release.
struct PackPlaces {
    std::vector<std::vector<RecordingMeasures>> places;
    Range pressTailMs;
    Range pressPeakDbfs;
};

void printMeasures(const QString& relativePath, const RecordingMeasures& m) {
    std::printf("%-48s %7.1f %7.2f %7.4f %9.0f %8.0f %8.1f %8.1f %8.0f %8.1f %6d %7.1f\n",
                relativePath.toUtf8().constData(), m.durationMs, m.peakDbfs, m.rms, m.centroidHz, m.impactCentroidHz,
                m.impactAbove2kHzDb, m.impactAbove6kHzDb, m.decayCentroidHz, m.decayTonalityDb, m.transientsFirst15Ms,
                m.tailMs);
}

void saveSheet(const QImage& sheet, const char* path) {
    if (!sheet.save(QString::fromLocal8Bit(path))) throw std::runtime_error(std::string("cannot write ") + path);
    std::printf("spectrogram sheet: %s\n", path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s ASSET_DIR [SHEET_PNG [PLACES_SHEET_PNG]]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::filesystem::path root = argv[1];
    try {
        std::vector<tocko::synth::SheetTile> tiles;
        QStringList rowLabels;
        Range pressMs, releaseMs, peaks, pressTailMs, releaseTailMs;
        double worstMean = 0.0;
        std::map<QString, std::vector<RecordingMeasures>> byPack;
        std::printf("%-48s %7s %7s %7s %9s %8s %8s %8s %8s %8s %6s %7s\n", "file", "dur_ms", "peak_dB", "rms",
                    "centr_Hz", "imp_Hz", "imp>2k", "imp>6k", "decay_Hz", "tonal_dB", "hits", "tail_ms");
        for (const auto& asset : tocko::synth::builtInRecordings()) {
            const auto path = root / asset.relativePath.toStdString();
            const auto m = tocko::synth::measureRecording(path);
            printMeasures(asset.relativePath, m);
            if (asset.pack) byPack[asset.pack->id].push_back(m);
            (asset.isPress() ? pressMs : releaseMs).add(m.durationMs);
            if (asset.pack) (asset.isPress() ? pressTailMs : releaseTailMs).add(m.tailMs);
            peaks.add(m.peakDbfs);
            worstMean = std::max(worstMean, std::abs(m.mean));

            const QString rowLabel = asset.pack ? asset.pack->id + QStringLiteral("\n") + asset.pack->kind
                                                : QStringLiteral("shared mouse sounds");
            if (rowLabels.isEmpty() || rowLabels.back() != rowLabel) rowLabels.append(rowLabel);
            const int column = asset.pack ? static_cast<int>(tiles.size() % 8) : (asset.isPress() ? 0 : 1);
            const QString name = QString::fromStdString(path.stem().string());
            tiles.push_back({static_cast<int>(rowLabels.size()) - 1, column,
                             QStringLiteral("%1  %2 ms").arg(name).arg(m.durationMs, 0, 'f', 0), path});
        }
        std::printf("\npresses %.1f..%.1f ms, releases %.1f..%.1f ms, peaks %.2f..%.2f dBFS, largest |mean| %.6f\n",
                    pressMs.low, pressMs.high, releaseMs.low, releaseMs.high, peaks.low, peaks.high, worstMean);
        std::printf("tails (within 65 dB of the peak): presses %.1f..%.1f ms, releases %.1f..%.1f ms\n",
                    pressTailMs.low, pressTailMs.high, releaseTailMs.low, releaseTailMs.high);

        std::vector<std::pair<double, QString>> distances;
        std::map<QString, double> nearest;
        for (auto a = byPack.begin(); a != byPack.end(); ++a) {
            for (auto b = std::next(a); b != byPack.end(); ++b) {
                const double distance = tocko::synth::packDistance(a->second, b->second);
                distances.emplace_back(distance, a->first + u' ' + b->first);
                for (const QString& id : {a->first, b->first}) {
                    nearest.try_emplace(id, INFINITY);
                    nearest[id] = std::min(nearest[id], distance);
                }
            }
        }
        std::sort(distances.begin(), distances.end());
        std::printf("\ndistance between every two packs, closest first:\n");
        for (const auto& [distance, pair] : distances) std::printf("%6.2f  %s\n", distance, pair.toUtf8().constData());

        // Places come press then release, place by place, pack by pack.
        std::printf("\nthe board places' recordings:\n");
        std::map<QString, PackPlaces> places;
        std::vector<tocko::synth::SheetTile> placeTiles;
        QStringList placeRows;
        for (const auto& asset : tocko::synth::boardPlaceRecordings()) {
            const auto path = root / asset.relativePath.toStdString();
            const auto m = tocko::synth::measureRecording(path);
            printMeasures(asset.relativePath, m);
            PackPlaces& pack = places[asset.pack->id];
            // The long keys are a size apart from the rest, as Enter is from a letter: the spread
            // compares the plain keys.
            if (asset.place->stabilised) continue;
            if (asset.isPress()) {
                pack.places.push_back({m});
                pack.pressTailMs.add(m.tailMs);
                pack.pressPeakDbfs.add(m.peakDbfs);
                if (placeRows.isEmpty() || placeRows.back() != asset.pack->id) placeRows.append(asset.pack->id);
                placeTiles.push_back({static_cast<int>(placeRows.size()) - 1,
                                      static_cast<int>(pack.places.size()) - 1,
                                      QStringLiteral("%1  %2 ms").arg(QString::fromLatin1(asset.place->name.data(),
                                                                                           asset.place->name.size()))
                                          .arg(m.durationMs, 0, 'f', 0),
                                      path});
            } else {
                pack.places.back().push_back(m);
            }
        }
        std::printf("\nplain keys' places of each pack (press and release): spread between places, nearest other pack\n");
        std::printf("%-28s %6s %8s %8s %8s %8s %15s %15s\n", "pack", "places", "spread<", "median", "spread>",
                    "nearest", "press_tail_ms", "press_peak_dB");
        for (const auto& [id, pack] : places) {
            const tocko::synth::KeySpread spread = tocko::synth::keySpread(pack.places);
            std::printf("%-28s %6zu %8.2f %8.2f %8.2f %8.2f %7.1f..%-6.1f %7.2f..%-6.2f\n", id.toUtf8().constData(),
                        pack.places.size(), spread.smallest, spread.median, spread.largest, nearest[id],
                        pack.pressTailMs.low, pack.pressTailMs.high, pack.pressPeakDbfs.low, pack.pressPeakDbfs.high);
        }
        if (argc >= 3) saveSheet(tocko::synth::drawSpectrogramSheet(tiles, rowLabels), argv[2]);
        if (argc == 4) saveSheet(tocko::synth::drawSpectrogramSheet(placeTiles, placeRows), argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tocko_synth_report: %s\n", error.what());
        return 1;
    }
    return 0;
}
