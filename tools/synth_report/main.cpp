// tocko_synth_report ASSET_DIR [SHEET_PNG]: measures every built-in recording, prints one line per
// file, a summary and the distance between every two packs, and draws the spectrogram sheet for a
// listening review.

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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s ASSET_DIR [SHEET_PNG]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::filesystem::path root = argv[1];
    try {
        std::vector<tocko::synth::SheetTile> tiles;
        QStringList rowLabels;
        Range pressMs, releaseMs, peaks;
        double worstMean = 0.0;
        std::map<QString, std::vector<tocko::synth::RecordingMeasures>> byPack;
        std::printf("%-48s %7s %7s %7s %9s %8s %8s %8s %8s %8s %6s\n", "file", "dur_ms", "peak_dB", "rms",
                    "centr_Hz", "imp_Hz", "imp>2k", "imp>6k", "decay_Hz", "tonal_dB", "hits");
        for (const auto& asset : tocko::synth::builtInRecordings()) {
            const auto path = root / asset.relativePath.toStdString();
            const auto m = tocko::synth::measureRecording(path);
            std::printf("%-48s %7.1f %7.2f %7.4f %9.0f %8.0f %8.1f %8.1f %8.0f %8.1f %6d\n",
                        asset.relativePath.toUtf8().constData(), m.durationMs, m.peakDbfs, m.rms, m.centroidHz,
                        m.impactCentroidHz, m.impactAbove2kHzDb, m.impactAbove6kHzDb, m.decayCentroidHz,
                        m.decayTonalityDb, m.transientsFirst15Ms);
            if (asset.pack) byPack[asset.pack->id].push_back(m);
            (asset.isPress() ? pressMs : releaseMs).add(m.durationMs);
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
        std::vector<std::pair<double, QString>> distances;
        for (auto a = byPack.begin(); a != byPack.end(); ++a) {
            for (auto b = std::next(a); b != byPack.end(); ++b) {
                distances.emplace_back(tocko::synth::packDistance(a->second, b->second), a->first + u' ' + b->first);
            }
        }
        std::sort(distances.begin(), distances.end());
        std::printf("\ndistance between every two packs, closest first:\n");
        for (const auto& [distance, pair] : distances) std::printf("%6.2f  %s\n", distance, pair.toUtf8().constData());
        if (argc == 3) {
            const QImage sheet = tocko::synth::drawSpectrogramSheet(tiles, rowLabels);
            if (!sheet.save(QString::fromLocal8Bit(argv[2]))) {
                std::fprintf(stderr, "tocko_synth_report: cannot write %s\n", argv[2]);
                return 1;
            }
            std::printf("spectrogram sheet: %s\n", argv[2]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tocko_synth_report: %s\n", error.what());
        return 1;
    }
    return 0;
}
