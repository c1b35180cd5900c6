// Importing a Mechvibes-format pack whose recordings are one 20 MB OGG file (a board recorded in
// one take, about five minutes of stereo noise at the highest Vorbis quality), with 100 keys that
// each use 150 ms of it. Only the parts the keys use are decoded.
// Counters: import_ms (mean; goal: under 2000), source_mb, kept_mb (the decoded sound the result
// keeps: its key parts as 16-bit WAV), rss_growth_mb (resident memory after the import, with the
// result still held, less before it; goal: no more than kept_mb plus the archive).

#include "app/packs/foreign/mechvibes_import.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <unistd.h>

#include <fstream>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kKeys = 100;
constexpr double kPartMs = 150.0;
constexpr qint64 kTargetBytes = 20 * 1000 * 1000;

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Noise compresses worst, so this is the longest recording a 20 MB file can hold.
QString writeBoard(const QString& path) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    double quality = 1.0;
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    QRandomGenerator noise(5);
    std::vector<float> block(2 * kRate);
    while (QFileInfo(path).size() < kTargetBytes) {
        for (float& sample : block) sample = float(noise.bounded(2.0) - 1.0) * 0.5f;
        sf_writef_float(file, block.data(), kRate);
        sf_write_sync(file);
    }
    sf_close(file);
    return path;
}

void ImportSingleFileOggPack(benchmark::State& state) {
    QTemporaryDir temp(QDir::currentPath() + "/mechvibes-bench-XXXXXX");
    const QString folder = temp.filePath("pack");
    QDir().mkpath(folder);
    writeBoard(folder + "/board.ogg");
    const double sourceMb = double(QFileInfo(folder + "/board.ogg").size()) / (1024.0 * 1024.0);

    // Keys spread over the whole recording, so the decoder seeks across all of it.
    nlohmann::ordered_json defines = nlohmann::ordered_json::object();
    const int codes[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                         26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                         48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69,
                         70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 87, 88, 3612, 3613, 3637, 3639,
                         3640, 3653, 3655, 57416, 3657, 57419, 57421, 3663, 57424, 3665, 3666, 3667};
    const double spanMs = 270000.0;
    for (int i = 0; i < kKeys; ++i) defines[std::to_string(codes[i])] = {spanMs * i / kKeys, kPartMs};
    const nlohmann::ordered_json config = {
        {"id", "bench-board"}, {"name", "Bench Board"}, {"key_define_type", "single"},
        {"sound", "board.ogg"}, {"defines", defines}};
    QFile configFile(folder + "/config.json");
    configFile.open(QIODevice::WriteOnly);
    configFile.write(QByteArray::fromStdString(config.dump()));
    configFile.close();

    double totalMs = 0.0, growthMb = 0.0, keptMb = 0.0, archiveMb = 0.0;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = residentMb();
        QElapsedTimer clock;
        clock.start();
        const tocko::ForeignPackImport result = tocko::importMechvibesPack(folder);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
        malloc_trim(0);
        growthMb = residentMb() - before;
        archiveMb = double(result.archive.size()) / (1024.0 * 1024.0);
        keptMb = double(result.keyCount) * kPartMs / 1000.0 * kRate * 2 * 2 / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(result.archive.data());
    }
    state.counters["import_ms"] = totalMs / double(state.iterations());
    state.counters["source_mb"] = sourceMb;
    state.counters["kept_mb"] = keptMb;
    state.counters["archive_mb"] = archiveMb;
    state.counters["rss_growth_mb"] = growthMb;
}

}  // namespace

BENCHMARK(ImportSingleFileOggPack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
