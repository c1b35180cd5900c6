#include "host/latency_probe.h"

#include "host/steady_time.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace tocko::host {

namespace {
constexpr int kPollMs = 20;
}  // namespace

LatencyProbe::LatencyProbe(const QString& logPath, TakeStamps takeStamps, QObject* parent)
    : QObject(parent), takeStamps_(std::move(takeStamps)), log_(logPath) {
    log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &LatencyProbe::collect);
}

void LatencyProbe::eventSent(bool keyPress, std::int64_t capturedAtNs) {
    if (!isOpen()) return;
    sent_.push_back({keyPress, capturedAtNs});
    // Polls only while events wait for their stamps, so an idle program stays idle.
    if (!poll_.isActive()) poll_.start();
}

void LatencyProbe::collect() {
    std::vector<TockoMixStamp> stamps;
    std::array<TockoMixStamp, 64> batch{};
    while (const std::size_t count = takeStamps_(batch.data(), batch.size()))
        stamps.insert(stamps.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(count));
    std::sort(stamps.begin(), stamps.end(), [](const auto& a, const auto& b) { return a.tag < b.tag; });
    for (const TockoMixStamp& stamp : stamps) match(stamp);

    const std::int64_t now = steadyNowNs();
    while (!sent_.empty() && now - sent_.front().capturedAtNs > kGiveUpNs) sent_.pop_front();
    if (sent_.empty()) poll_.stop();
    log_.flush();
}

void LatencyProbe::match(const TockoMixStamp& stamp) {
    while (!sent_.empty() && stamp.mixedAtNs - sent_.front().capturedAtNs > kGiveUpNs) sent_.pop_front();
    if (sent_.empty()) return;
    const SentEvent event = sent_.front();
    sent_.pop_front();
    if (event.keyPress)
        log_.write(QByteArray::number(static_cast<double>(stamp.mixedAtNs - event.capturedAtNs) / 1e6, 'f', 3) + '\n');
}

}  // namespace tocko::host
