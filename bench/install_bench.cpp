// Installing a 20 MB custom pack (8 recordings of 2.5 MB) with the whole `tocko-pack install`
// process: opening the archive, inflating and checking every entry, writing the pack into its
// staging folder, syncing it and renaming it into place. Next to it, in the same run and on the
// same file system, the baseline a durable install must not be slower than: `unzip` of the same
// archive followed by `sync -f`. Two archives: recordings (compressible, deflated) and noise
// (incompressible, stored as a zip tool stores what does not shrink).
// Counters (means over the runs): install_ms and unzip_sync_ms (wall time), ratio = install /
// baseline (goal: at most 1.0), install_cpu_ms, install_peak_mb and unzip_peak_mb (peak resident
// memory of the process), largest_entry_mb (goal: peak under 2 × largest entry + 20 MB).

#include "tests/packs/pack_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRecordings = 8;
constexpr int kRecordingBytes = 2560 * 1024;  // 8 × 2.5 MiB = 20 MiB of audio

struct Run {
    double wallMs = std::nan("");
    double cpuMs = 0.0;
    double peakMb = 0.0;
};

// One process to its end, its output discarded. Its CPU time is its own (wait4); its peak
// resident memory is what GNU time reports for it, since a child's maximum counted here would
// include this program's memory from before the exec.
Run measure(const std::vector<std::string>& command, const std::string& peakFile) {
    std::vector<std::string> argv{"/usr/bin/time", "-f", "%M", "-o", peakFile};
    argv.insert(argv.end(), command.begin(), command.end());
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    double peakKb = 0.0;
    std::ifstream(peakFile) >> peakKb;
    return {wallMs, (seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1000.0, peakKb / 1024.0};
}

std::string besideThisProgram(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

QByteArray noise(int bytes, std::uint32_t seed) {
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32*>(data.data()), bytes / 4);
    return data;
}

void InstallPack(benchmark::State& state) {
    const bool incompressible = state.range(0) == 1;
    QTemporaryDir temp(QDir::currentPath() + "/install-bench-XXXXXX");  // the disk, not a tmpfs
    nlohmann::ordered_json manifest = tocko::test::validManifest("bench-pack");
    tocko::test::ArchiveBuilder builder;
    builder.file("manifest.json", QByteArray::fromStdString(manifest.dump()));
    for (const char* name : {"sounds/a-down.wav", "sounds/a-up.wav", "sounds/space.wav"})
        builder.file(name, tocko::test::wavBytes());
    for (int i = 0; i < kRecordings; ++i) {
        if (incompressible)
            builder.file(QString("extra/take-%1.wav").arg(i), noise(kRecordingBytes, i + 1), tocko::test::Stored::store);
        else
            builder.file(QString("extra/take-%1.wav").arg(i), tocko::test::keyRecording(i + 1, kRecordingBytes));
    }
    const std::string archive = tocko::test::writeArchive(temp, builder.bytes()).toStdString();
    const std::string packs = temp.filePath("packs").toStdString();
    const std::string unzipped = temp.filePath("unzipped").toStdString();
    const std::string tockoPack = besideThisProgram("tocko-pack");
    const std::string peakFile = temp.filePath("peak").toStdString();

    Run install, baseline;
    install.wallMs = install.cpuMs = install.peakMb = 0.0;
    baseline = install;
    for (auto _ : state) {
        const Run installed = measure({tockoPack, "install", archive, "--packs-dir", packs}, peakFile);
        if (std::isnan(installed.wallMs)) {
            state.SkipWithError("tocko-pack install failed");
            return;
        }
        state.SetIterationTime(installed.wallMs / 1000.0);
        QDir(QString::fromStdString(packs)).removeRecursively();

        const Run unzip = measure({"/usr/bin/unzip", "-q", "-o", archive, "-d", unzipped}, peakFile);
        const Run sync = measure({"/usr/bin/sync", "-f", unzipped}, peakFile);
        QDir(QString::fromStdString(unzipped)).removeRecursively();
        install.wallMs += installed.wallMs;
        install.cpuMs += installed.cpuMs;
        install.peakMb = std::max(install.peakMb, installed.peakMb);
        baseline.wallMs += unzip.wallMs + sync.wallMs;
        baseline.peakMb = std::max(baseline.peakMb, unzip.peakMb);
    }
    const double runs = double(state.iterations());
    state.counters["install_ms"] = install.wallMs / runs;
    state.counters["unzip_sync_ms"] = baseline.wallMs / runs;
    state.counters["ratio"] = install.wallMs / baseline.wallMs;
    state.counters["install_cpu_ms"] = install.cpuMs / runs;
    state.counters["install_peak_mb"] = install.peakMb;
    state.counters["unzip_peak_mb"] = baseline.peakMb;
    state.counters["largest_entry_mb"] = double(kRecordingBytes) / (1024.0 * 1024.0);
    state.counters["archive_mb"] = double(QFileInfo(QString::fromStdString(archive)).size()) / (1024.0 * 1024.0);
}
BENCHMARK(InstallPack)->ArgName("incompressible")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
