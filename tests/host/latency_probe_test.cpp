// The latency probe pairs each event sent with the stamp of its own voice (tag n for the n-th
// event), writes a line for each key press only, and leaves a voice that never sounded without a
// line and without moving any later pair.

#include "host/latency_probe.h"

#include "host/steady_time.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace tocko::host {
namespace {

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kT = 1000 * kMs;

struct Sent {
    bool keyPress;
    std::int64_t capturedAtMs;  // after kT
};

struct Case {
    const char* name;
    std::vector<Sent> events;
    std::vector<TockoMixStamp> stamps;  // mixedAtNs after kT
    QStringList lines;
};

const std::vector<Case> kCases = {
    {"a line per press from capture to first mix, none for a release",
     {{true, 0}, {false, 80}, {true, 200}},
     {{1, 6 * kMs}, {2, 85 * kMs}, {3, 209 * kMs + 500'000}},
     {"6.000", "9.500"}},
    {"stamps out of tag order within one collection",
     {{true, 0}, {false, 80}, {true, 200}},
     {{3, 209 * kMs + 500'000}, {1, 6 * kMs}, {2, 85 * kMs}},
     {"6.000", "9.500"}},
    {"a voice dropped in the middle shifts no later pair",
     {{true, 0}, {true, 100}, {true, 200}, {true, 300}},
     {{1, 12 * kMs}, {3, 215 * kMs}, {4, 318 * kMs}},
     {"12.000", "15.000", "18.000"}},
    {"several dropped in a row, the first and the last among them",
     {{true, 0}, {true, 100}, {false, 150}, {true, 200}, {true, 300}, {true, 400}},
     {{3, 155 * kMs}, {5, 307 * kMs}},
     {"7.000"}},
    {"a late voice keeps its own event",
     {{true, 0}, {true, 100}, {true, 200}},
     {{1, 450 * kMs}, {2, 460 * kMs}, {3, 210 * kMs}},
     {"450.000", "360.000", "10.000"}},
    {"a tag no event owns and a repeated stamp add nothing",
     {{true, 0}, {true, 100}},
     {{1, 5 * kMs}, {1, 50 * kMs}, {2, 104 * kMs}, {7, 120 * kMs}},
     {"5.000", "4.000"}},
};

// A probe whose stamps come from `pending`, as the audio engine's queue hands them over.
struct ProbeUnderTest {
    ProbeUnderTest() = default;
    ProbeUnderTest(const ProbeUnderTest&) = delete;

    QStringList lines() const {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // One collection takes every pending stamp and flushes before control comes back here.
    bool collected() {
        return QTest::qWaitFor([this] { return pending.empty(); }, 30000);
    }

    QTemporaryDir dir;
    QString log = dir.filePath("latency.txt");
    std::vector<TockoMixStamp> pending;
    LatencyProbe probe{log, [this](TockoMixStamp* out, std::size_t capacity) {
                           const std::size_t count = std::min(capacity, pending.size());
                           std::copy_n(pending.begin(), count, out);
                           pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(count));
                           return count;
                       }};
};

TEST(LatencyProbeTest, PairsEachEventWithItsOwnVoice) {
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        ProbeUnderTest under;
        LatencyProbe& probe = under.probe;
        ASSERT_TRUE(probe.isOpen());
        for (const Sent& event : test.events) probe.eventSent(event.keyPress, kT + event.capturedAtMs * kMs);
        for (TockoMixStamp stamp : test.stamps) under.pending.push_back({stamp.tag, kT + stamp.mixedAtNs});
        ASSERT_TRUE(under.collected());
        EXPECT_EQ(under.lines(), test.lines);
    }
}

TEST(LatencyProbeTest, AnEventGivenUpLeavesLaterPairsInPlace) {
    ProbeUnderTest under;
    LatencyProbe& probe = under.probe;
    std::vector<TockoMixStamp>& pending = under.pending;
    // Captured long ago: given up at the first collection, its tag is not reused.
    const std::int64_t t = steadyNowNs() - 10'000 * kMs;
    probe.eventSent(true, t);
    probe.eventSent(true, t + 3000 * kMs);
    pending = {{2, t + 3004 * kMs}};
    ASSERT_TRUE(under.collected());
    EXPECT_EQ(under.lines(), QStringList{"4.000"});
    // The given-up event's stamp arriving now finds no event.
    pending = {{1, t + 3010 * kMs}};
    probe.eventSent(true, t + 3100 * kMs);
    pending.push_back({3, t + 3102 * kMs});
    ASSERT_TRUE(under.collected());
    EXPECT_EQ(under.lines(), (QStringList{"4.000", "2.000"}));
}

}  // namespace
}  // namespace tocko::host
