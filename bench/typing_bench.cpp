// From one character typed into the typing test to the passage repainted with its new colours and
// caret (every repaint the keystroke asked for, run by the event loop): the real section, its input, its countdown state and its display, on the offscreen
// platform. Counter typing_keystroke_us: the mean time per keystroke.

#include "app/home/tocko_home_state.h"
#include "app/ui/sections/typing/typing_field.h"
#include "app/ui/sections/typing/typing_section.h"
#include "app/ui/sections/typing/typing_test.h"
#include "bench/widget_benchmarks.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void typingKeystroke(benchmark::State& state) {
    QTemporaryDir folder;
    qputenv("HOME", folder.path().toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tocko-no-bus");
    tocko::TockoHomeState home(tocko::TockoHomeSetup{.audioOutput = tocko::TockoSoundEngine::Output::Offline,
                                                     .packsFolder = folder.path() + QStringLiteral("/packs")});
    home.initState();
    tocko::ui::TypingSection section(home);
    section.resize(1000, 700);
    section.show();
    tocko::ui::TypingField* field = section.field();
    field->focusAtEnd();
    QCoreApplication::processEvents();

    std::chrono::nanoseconds total{0};
    std::int64_t keystrokes = 0;
    for (auto _ : state) {
        const QString& passage = section.test()->passage();
        const qsizetype at = section.test()->typed().size();
        if (at + 1 >= passage.size()) {
            state.PauseTiming();
            section.test()->restart();
            field->focusAtEnd();
            QCoreApplication::processEvents();
            state.ResumeTiming();
            continue;
        }
        const QChar next = at % 7 == 3 ? QLatin1Char('#') : passage[at];  // some wrong characters too
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(field->input(), next.toLatin1());
        // The repaints the keystroke asked for, as the event loop runs them.
        QCoreApplication::processEvents();
        total += std::chrono::steady_clock::now() - start;
        ++keystrokes;
    }
    state.counters["typing_keystroke_us"] =
        keystrokes ? std::chrono::duration<double, std::micro>(total).count() / double(keystrokes) : 0.0;
}
BENCHMARK(typingKeystroke)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
