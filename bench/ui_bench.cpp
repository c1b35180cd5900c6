// The screens' costs, as Google Benchmark counters:
// - ui_refresh_us: applying one home-state change (volume, tone and selection in turn) to the
//   shown frame, up to the repaint of what changed;
// - first_paint_ms: from the start of a fresh process to the first painted frame of the Sounds
//   section (this program started again with --first-paint: look, home state, frame, shown).
// Both run on Qt's offscreen platform with the engine rendering offline.

#include "app/home/tocko_home_state.h"
#include "app/ui/frame/tocko_app.h"
#include "app/ui/frame/tocko_home.h"
#include "app/ui/sections/sounds/sounds_section.h"
#include "bench/widget_benchmarks.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <time.h>

namespace {

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::string selfPath;

// A home state and its frame on the offscreen platform, settings and packs in a temporary folder.
struct Screen {
    Screen() {
        qputenv("HOME", folder.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tocko-no-bus");
        home = std::make_unique<tocko::TockoHomeState>(tocko::TockoHomeSetup{
            .audioOutput = tocko::TockoSoundEngine::Output::Offline, .packsFolder = folder.path() + "/packs"});
        home->initState();
        frame = std::make_unique<tocko::ui::TockoHome>(*home);
        frame->resize(1280, 720);
        frame->show();
    }
    ~Screen() {
        frame.reset();
        QCoro::waitFor(home->dispose());
    }
    QTemporaryDir folder;
    std::unique_ptr<tocko::TockoHomeState> home;
    std::unique_ptr<tocko::ui::TockoHome> frame;
};

void BM_UiRefresh(benchmark::State& state) {
    Screen screen;
    QApplication::processEvents();
    int step = 0;
    std::int64_t totalNs = 0;
    for (auto _ : state) {
        const std::int64_t start = monotonicNs();
        screen.home->changeSettingsWithoutSaving([step](tocko::TockoSettings& settings) {
            switch (step % 3) {
            case 0:
                settings.tuning.volume = settings.tuning.volume > 0.5 ? 0.3 : 0.7;
                break;
            case 1:
                settings.tuning.toneX = settings.tuning.toneX > 0.5 ? 0.2 : 0.8;
                break;
            case 2:
                settings.selected = settings.selected == 3 ? 4 : 3;
                break;
            }
        });
        QApplication::processEvents();  // the repaint of what changed
        totalNs += monotonicNs() - start;
        ++step;
    }
    state.counters["ui_refresh_us"] = double(totalNs) / 1000.0 / double(state.iterations());
}
BENCHMARK(BM_UiRefresh)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_FirstPaint(benchmark::State& state) {
    double totalMs = 0;
    for (auto _ : state) {
        const std::int64_t start = monotonicNs();
        const std::string command = "'" + selfPath + "' --first-paint";
        FILE* child = popen(command.c_str(), "r");
        char line[64] = {};
        const bool read = child && std::fgets(line, sizeof line, child);
        if (child) pclose(child);
        if (!read) {
            state.SkipWithError("the child process printed no paint time");
            return;
        }
        totalMs += double(std::stoll(line) - start) / 1e6;
    }
    state.counters["first_paint_ms"] = totalMs / double(state.iterations());
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// The child: prints the monotonic time of the Sounds section's first paint and ends.
class FirstPaintWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Once the paint event has been handled: the section is on screen.
            QMetaObject::invokeMethod(qApp, [] {
                std::printf("%lld\n", static_cast<long long>(monotonicNs()));
                std::fflush(stdout);
                QApplication::exit(0);
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool painted_ = false;
};

int firstPaint(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tocko::ui::TockoApp::apply();
    Screen* screen = nullptr;
    FirstPaintWatch watch;
    QMetaObject::invokeMethod(&app, [&] {
        screen = new Screen;
        screen->frame->sounds()->installEventFilter(&watch);
    }, Qt::QueuedConnection);
    const int code = app.exec();
    delete screen;
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--first-paint") == 0) return firstPaint(argc, argv);
    selfPath = argv[0];
    return runWidgetBenchmarks(argc, argv);
}
