// The latency probe pairs the n-th mix stamp with the n-th event sent, writes a line for each
// key press only, and skips an event that never sounded.

#include "host/latency_probe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace tocko::host {
namespace {

constexpr std::int64_t kMs = 1'000'000;

class LatencyProbeTest : public ::testing::Test {
protected:
    QStringList lines() {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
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

TEST_F(LatencyProbeTest, OneLinePerPressFromCaptureToFirstMix) {
    ASSERT_TRUE(probe.isOpen());
    const std::int64_t t = 1000 * kMs;
    probe.eventSent(true, t);  // press: voice 1
    probe.eventSent(false, t + 80 * kMs);  // release: voice 2, no line
    probe.eventSent(true, t + 200 * kMs);  // press: voice 3
    // Stamps may arrive out of tag order within one collection.
    pending = {{3, t + 209 * kMs + 500'000}, {1, t + 6 * kMs}, {2, t + 85 * kMs}};
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().size() == 2; }, 30000));
    EXPECT_EQ(lines(), (QStringList{"6.000", "9.500"}));
}

TEST_F(LatencyProbeTest, AnEventPassedOverByALaterStampIsSkipped) {
    const std::int64_t t = 1000 * kMs;
    probe.eventSent(true, t);  // never sounded
    probe.eventSent(true, t + 3000 * kMs);  // voice 1
    pending = {{1, t + 3004 * kMs}};
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lines().isEmpty(); }, 30000));
    EXPECT_EQ(lines(), QStringList{"4.000"});
}

}  // namespace
}  // namespace tocko::host
