// The window while a 20 MB pack (8 recordings of 2.5 MB, one per key sound) is imported through
// the Studio section's import button: install, append, selection with the loading of its sounds
// and the preview. A 1 ms timer on the GUI thread notes when it runs; the longest gap between
// two of its ticks is the longest time the window could not answer.
// Counters: import_ui_stall_ms, the worst gap over the runs (goal: under 50 ms); import_ui_busy_ms,
// the most CPU time the GUI thread spent within one gap (a gap much longer than that is the GUI
// thread waiting for a CPU on a loaded machine, not work it does); import_ms, the mean time from
// the click to the end of the import.
// Runs on Qt's offscreen platform with the engine rendering offline.

#include "app/home/tocko_home_state.h"
#include "app/ui/dialogs/studio_dialogs.h"
#include "app/ui/sections/studio/packs_card.h"
#include "app/ui/sections/studio/studio_section.h"
#include "app/ui/widgets/icon_button.h"
#include "bench/widget_benchmarks.h"
#include "tests/packs/pack_fixture.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <time.h>

namespace {

constexpr int kRecordingBytes = 2560 * 1024;  // 8 × 2.5 MiB = 20 MiB of audio
constexpr char kPackId[] = "bench-import-pack";

// The file dialog answers with the archive at once; nothing else is asked.
class FileOnlyDialogs : public tocko::ui::StudioDialogs {
public:
    explicit FileOnlyDialogs(QString file) : file_(std::move(file)) {}
    // A copy: QCoro moves from what co_return names.
    QCoro::Task<QStringList> choosePackFiles() override { co_return QStringList{file_}; }
    QCoro::Task<std::optional<tocko::ui::PackDetails>> editPackDetails(tocko::SoundPackPtr) override {
        co_return std::nullopt;
    }
    QCoro::Task<bool> confirmDeletePack(tocko::SoundPackPtr) override { co_return false; }
    QCoro::Task<std::optional<QString>> askProfileName(QString, QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<std::uint32_t>> askProfileColor(std::uint32_t) override { co_return std::nullopt; }
    QCoro::Task<bool> confirmDuplicate(tocko::TockoProfile) override { co_return false; }
    QCoro::Task<bool> confirmDelete(tocko::TockoProfile) override { co_return false; }
    void openUrl(const QUrl&) override {}

private:
    QString file_;
};

QString writeLargePack(const QTemporaryDir& folder) {
    nlohmann::ordered_json manifest = tocko::test::validManifest(kPackId);
    nlohmann::ordered_json sounds = nlohmann::ordered_json::object();
    tocko::test::ArchiveBuilder builder;
    int seed = 1;
    for (const char* category : {"alpha", "space", "enter", "backspace"}) {
        for (const char* state : {"down", "up"}) {
            const QString path = QStringLiteral("sounds/%1-%2.wav").arg(category, state);
            sounds[category][state] = path.toStdString();
            builder.file(path, tocko::test::keyRecording(seed++, kRecordingBytes));
        }
    }
    manifest["sounds"] = sounds;
    builder.file("manifest.json", QByteArray::fromStdString(manifest.dump()));
    return tocko::test::writeArchive(folder, builder.bytes());
}

std::int64_t threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The longest time between two ticks of the GUI thread's event loop, and the most CPU time the
// thread spent between two ticks.
class StallWatch {
public:
    StallWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        worst_ = busiest_ = 0;
        clock_.start();
        last_ = 0;
        lastCpu_ = threadCpuNs();
        timer_.start();
    }
    void stop() {
        tick();
        timer_.stop();
    }
    double worstMs() const { return double(worst_) / 1e6; }
    double busiestMs() const { return double(busiest_) / 1e6; }

private:
    void tick() {
        const qint64 now = clock_.nsecsElapsed();
        const std::int64_t cpu = threadCpuNs();
        worst_ = std::max(worst_, now - last_);
        busiest_ = std::max<qint64>(busiest_, cpu - lastCpu_);
        last_ = now;
        lastCpu_ = cpu;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
    std::int64_t lastCpu_ = 0;
    qint64 busiest_ = 0;
};

void ImportStall(benchmark::State& state) {
    QTemporaryDir folder(QDir::currentPath() + "/studio-import-bench-XXXXXX");  // the disk, not a tmpfs
    qputenv("HOME", folder.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tocko-no-bus");
    const QString archive = writeLargePack(folder);

    tocko::TockoHomeState home(tocko::TockoHomeSetup{.audioOutput = tocko::TockoSoundEngine::Output::Offline,
                                                     .packsFolder = folder.filePath("packs")});
    home.initState();
    QEventLoop settle;
    while (!home.settingsLoad().isFinished()) settle.processEvents(QEventLoop::AllEvents, 10);
    FileOnlyDialogs dialogs(archive);
    tocko::ui::StudioSection studio(home, &dialogs);
    QObject::connect(&home, &tocko::TockoHomeState::changed, &studio, &tocko::ui::StudioSection::refresh);
    studio.resize(1180, 640);
    studio.show();
    home.openStudio();
    // The first paint and the start's sound loading are not part of an import.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 500) settle.processEvents(QEventLoop::AllEvents, 10);

    QString refusal;
    QObject::connect(&home, &tocko::TockoHomeState::noticeRequested,
                     [&refusal](const tocko::Notice& notice) { refusal = notice.text; });
    StallWatch watch;
    double worstMs = 0, busiestMs = 0, totalMs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer clock;
        watch.start();
        clock.start();
        studio.packsCard()->importButton()->click();
        while (home.importInProgress()) loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        totalMs += double(clock.nsecsElapsed()) / 1e6;
        watch.stop();
        worstMs = std::max(worstMs, watch.worstMs());
        busiestMs = std::max(busiestMs, watch.busiestMs());

        state.PauseTiming();
        const tocko::SoundPackPtr imported = home.packs().back();
        if (imported->id != QLatin1String(kPackId)) {
            state.SkipWithError(("the pack was not imported: " + refusal).toStdString().c_str());
            return;
        }
        home.packRepository()->deletePack(*imported);
        home.removePack(imported->id);
        state.ResumeTiming();
    }
    state.counters["import_ui_stall_ms"] = worstMs;
    state.counters["import_ui_busy_ms"] = busiestMs;
    state.counters["import_ms"] = totalMs / double(state.iterations());
    QCoro::waitFor(home.dispose());
}
BENCHMARK(ImportStall)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
