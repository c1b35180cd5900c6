// Installing a 20 MB custom pack (8 recordings of 2.5 MB): reading the archive, inflating and
// checking every entry, writing the pack into its staging folder, syncing it and renaming it into
// place. Next to it, in the same run and on the same file system, the baseline a durable install
// must not be slower than: `unzip` of the same archive followed by `sync -f`.
// Counters: durable_ms and unzip_sync_ms (means), ratio = durable / baseline (goal: under 1.0),
// install_mb_per_s.

#include "app/packs/pack_repository.h"
#include "tests/packs/pack_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr int kRecordings = 8;
constexpr int kRecordingBytes = 2560 * 1024;  // 8 × 2.5 MiB = 20 MiB of audio

double unzipAndSync(const QString& archive, const QString& folder) {
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start("sh", {"-c", "unzip -q -o \"$1\" -d \"$2\" && sync -f \"$2\"", "sh", archive, folder});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return std::nan("");
    return double(clock.nsecsElapsed()) / 1e6;
}

void InstallPack(benchmark::State& state) {
    QTemporaryDir temp(QDir::currentPath() + "/install-bench-XXXXXX");  // the disk, not a tmpfs
    nlohmann::ordered_json manifest = tocko::test::validManifest("bench-pack");
    tocko::test::ArchiveBuilder builder;
    builder.file("manifest.json", QByteArray::fromStdString(manifest.dump()));
    qint64 unpacked = 0;
    for (const char* name : {"sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"})
        builder.file(name, tocko::test::wavBytes());
    for (int i = 0; i < kRecordings; ++i) {
        const QByteArray wav = tocko::test::keyRecording(i + 1, kRecordingBytes);
        unpacked += wav.size();
        builder.file(QString("extra/take-%1.wav").arg(i), wav);
    }
    const QString archive = tocko::test::writeArchive(temp, builder.bytes());
    const tocko::LocalPackRepository repository(temp.filePath("packs"));

    double durableMs = 0.0, baselineMs = 0.0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const tocko::SoundPackPtr pack = repository.install(archive);
        const double installed = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(installed / 1000.0);
        durableMs += installed;
        repository.deletePack(*pack);

        const QString folder = temp.filePath("unzipped");
        baselineMs += unzipAndSync(archive, folder);
        QDir(folder).removeRecursively();
    }
    const double runs = double(state.iterations());
    state.counters["durable_ms"] = durableMs / runs;
    state.counters["unzip_sync_ms"] = baselineMs / runs;
    state.counters["ratio"] = durableMs / baselineMs;
    state.counters["install_mb_per_s"] = double(unpacked) / (1024.0 * 1024.0) / (durableMs / runs / 1000.0);
    state.counters["archive_mb"] = double(QFileInfo(archive).size()) / (1024.0 * 1024.0);
}
BENCHMARK(InstallPack)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
