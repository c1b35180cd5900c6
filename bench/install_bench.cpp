// Installing a 20 MB custom pack: reading the archive, inflating and checking every entry,
// writing the pack folder. Counter install_mb_per_s: unpacked megabytes installed per second.

#include "app/packs/pack_repository.h"
#include "tests/packs/pack_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr int kRecordings = 40;
constexpr int kRecordingBytes = 512 * 1024;  // 40 × 512 KiB = 20 MiB of audio

// A decaying noise burst, like a recorded key: compresses about as badly as real recordings.
QByteArray recording(std::uint32_t seed) {
    QByteArray wav = tocko::test::wavBytes(0);
    const int frames = kRecordingBytes / 2;
    wav.reserve(wav.size() + kRecordingBytes);
    for (int i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double envelope = std::exp(-double(i) / 6000.0);
        const auto sample = std::int16_t(double(std::int16_t(seed >> 16)) * (0.02 + envelope));
        wav.append(char(sample & 0xFF)).append(char((sample >> 8) & 0xFF));
    }
    return wav;
}

void InstallPack(benchmark::State& state) {
    QTemporaryDir temp;
    nlohmann::ordered_json manifest = tocko::test::validManifest("bench-pack");
    tocko::test::ArchiveBuilder builder;
    builder.file("manifest.json", QByteArray::fromStdString(manifest.dump()));
    qint64 unpacked = 0;
    for (const char* name : {"sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"})
        builder.file(name, tocko::test::wavBytes());
    for (int i = 0; i < kRecordings; ++i) {
        const QByteArray wav = recording(i + 1);
        unpacked += wav.size();
        builder.file(QString("extra/take-%1.wav").arg(i), wav);
    }
    const QString archive = tocko::test::writeArchive(temp, builder.bytes());
    const tocko::LocalPackRepository repository(temp.filePath("packs"));

    for (auto _ : state) {
        const tocko::SoundPackPtr pack = repository.install(archive);
        state.PauseTiming();
        repository.deletePack(*pack);
        state.ResumeTiming();
    }
    state.counters["install_mb_per_s"] = benchmark::Counter(
        double(unpacked) / (1024.0 * 1024.0) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["archive_mb"] = double(QFileInfo(archive).size()) / (1024.0 * 1024.0);
}
BENCHMARK(InstallPack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
