// What the selected built-in pack costs. Every built-in pack is selected in turn (preloaded in an
// offline engine from the delivered recordings, TOCKO_DATA_DIR), which is the timed part; then,
// for the default pack and for the largest, the samples the mixer keeps for it (loaded_mb: left
// and right float arrays, as the engine holds every sound) and its recordings on disk (disk_kb);
// and the whole asset folder's recordings (assets_mb, apparent size, assets_files).

#include "app/sound/sound_engine.h"
#include "audio/sample_buffer.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using tocko::SoundPackPtr;
using tocko::TockoSoundEngine;

std::filesystem::path dataRoot() {
    const char* dataDir = std::getenv("TOCKO_DATA_DIR");
    if (!dataDir) throw std::runtime_error("TOCKO_DATA_DIR names the folder holding assets/");
    return dataDir;
}

struct PackCost {
    double loadedBytes = 0.0;
    double diskBytes = 0.0;
    int sounds = 0;
};

// The pack's sounds as the engine cached them ("<id>|<location below assets/>").
PackCost costOf(const TockoSoundEngine& engine, const QString& packId) {
    PackCost cost;
    for (const QString& key : engine.cacheKeys()) {
        if (!key.startsWith(packId + u'|')) continue;
        const std::filesystem::path file = dataRoot() / "assets" / key.mid(packId.size() + 1).toStdString();
        SF_INFO info{};
        SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
        if (!sound) throw std::runtime_error("cannot read " + file.string());
        sf_close(sound);
        cost.loadedBytes += double(info.frames + tocko::audio::SampleBuffer::kGuardFrames) * 2.0 * sizeof(float);
        cost.diskBytes += double(std::filesystem::file_size(file));
        ++cost.sounds;
    }
    return cost;
}

QCoro::Task<> preload(TockoSoundEngine& engine, SoundPackPtr pack) { co_await engine.preloadPack(std::move(pack)); }

void selectEveryBuiltInPack(benchmark::State& state) {
    TockoSoundEngine engine(QString::fromStdString(dataRoot().string()), TockoSoundEngine::Output::Offline);
    PackCost defaultPack;
    PackCost largest;
    for (auto _ : state) {
        for (const SoundPackPtr& pack : tocko::builtInPacks()) {
            QCoro::waitFor(preload(engine, pack));
            state.PauseTiming();
            const PackCost cost = costOf(engine, pack->id);
            if (pack == tocko::builtInPacks()[tocko::kDefaultPackIndex]) defaultPack = cost;
            if (cost.loadedBytes > largest.loadedBytes) largest = cost;
            state.ResumeTiming();
        }
    }
    double assetBytes = 0.0;
    int assetFiles = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataRoot() / "assets")) {
        if (entry.is_regular_file() && entry.path().extension() == ".wav") {
            assetBytes += double(entry.file_size());
            ++assetFiles;
        }
    }
    state.counters["default_pack_loaded_mb"] = defaultPack.loadedBytes / 1e6;
    state.counters["default_pack_disk_kb"] = defaultPack.diskBytes / 1e3;
    state.counters["default_pack_sounds"] = defaultPack.sounds;
    state.counters["largest_pack_loaded_mb"] = largest.loadedBytes / 1e6;
    state.counters["largest_pack_disk_kb"] = largest.diskBytes / 1e3;
    state.counters["assets_mb"] = assetBytes / 1e6;
    state.counters["assets_files"] = assetFiles;
}
BENCHMARK(selectEveryBuiltInPack)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
