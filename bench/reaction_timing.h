#pragma once
// Timing a watcher's reaction on the GUI thread: each change is timed from the moment it is made
// to the watcher's report, the event loop running meanwhile; the iteration time is that reaction.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace tocko::bench {

// Runs the GUI thread's event loop until `holds` does; false after giveUpMs.
template <class Condition>
bool waitFor(Condition holds, qint64 giveUpMs) {
    QElapsedTimer waited;
    waited.start();
    while (!holds()) {
        if (waited.elapsed() > giveUpMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// change(step) makes the step's change; reported(step) holds once the watcher has reported it.
template <class Change, class Reported>
void timeReactions(benchmark::State& state, Change change, Reported reported, qint64 giveUpMs = 5000) {
    double slowestMs = 0;
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        change(step);
        if (!waitFor([&] { return reported(step); }, giveUpMs)) {
            state.SkipWithError("the watcher did not report the change");
            return;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        slowestMs = std::max(slowestMs, ms);
        state.SetIterationTime(ms / 1000);
        ++step;
    }
    state.counters["slowest_ms"] = slowestMs;
}

}  // namespace tocko::bench
