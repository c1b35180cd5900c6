#include "host/latency_probe.h"

#include "host/steady_time.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tocko::host {

namespace {
constexpr int kPollMs = 20;
}  // namespace

LatencyProbe::LatencyProbe(const QString& logPath, TakeStamps takeStamps, QObject* parent)
    : QObject(parent), takeStamps_(std::move(takeStamps)), log_(logPath), waiting_(kWaitingCapacity) {
    log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &LatencyProbe::collect);
}

void LatencyProbe::eventSent(bool keyPress, std::int64_t capturedAtNs) {
    if (!isOpen()) return;
    if (nextTag_ - oldestTag_ == kWaitingCapacity) ++oldestTag_;
    slot(nextTag_) = {capturedAtNs, keyPress, false};
    ++nextTag_;
    // Polls only while events wait for their stamps, so an idle program stays idle.
    if (!poll_.isActive()) poll_.start();
}

void LatencyProbe::collect() {
    std::array<TockoMixStamp, 64> batch{};
    while (const std::size_t count = takeStamps_(batch.data(), batch.size())) {
        // Lines in event order, however the mixer's blocks interleaved the voices.
        std::sort(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(count),
                  [](const auto& a, const auto& b) { return a.tag < b.tag; });
        std::for_each(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(count),
                      [this](const TockoMixStamp& stamp) { match(stamp); });
    }
    retire(steadyNowNs());
    if (oldestTag_ == nextTag_) poll_.stop();
    log_.flush();
}

void LatencyProbe::match(const TockoMixStamp& stamp) {
    // A tag already given up, or one no event sent so far owns.
    if (stamp.tag < oldestTag_ || stamp.tag >= nextTag_) return;
    SentEvent& event = slot(stamp.tag);
    if (event.mixed) return;
    event.mixed = true;
    if (event.keyPress)
        log_.write(QByteArray::number(static_cast<double>(stamp.mixedAtNs - event.capturedAtNs) / 1e6, 'f', 3) + '\n');
}

void LatencyProbe::retire(std::int64_t nowNs) {
    while (oldestTag_ != nextTag_) {
        const SentEvent& event = slot(oldestTag_);
        if (!event.mixed && nowNs - event.capturedAtNs <= kGiveUpNs) break;
        ++oldestTag_;
    }
}

}  // namespace tocko::host
