#pragma once
// The capture-to-sound latency probe (TOCKO_LATENCY_LOG): for every key press, the time from the
// capture filter accepting it to the audio callback that first mixed its voice, one line of
// milliseconds per press.
//
// Every key or mouse event sent to the application asks for exactly one voice while sounds are on,
// and the sound engine numbers those requests in event order from 1, also the ones that never
// sound (no output, dropped as stale, a sound that failed to load). So the n-th event sent is
// paired with the stamp tagged n: a voice that never sounded leaves its event without a line and
// shifts nothing. An event still without a stamp after kGiveUpNs is given up.

#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/main.h"

namespace tocko::host {

class LatencyProbe : public QObject {
    Q_OBJECT
public:
    using TakeStamps = std::function<std::size_t(TockoMixStamp* out, std::size_t capacity)>;

    LatencyProbe(const QString& logPath, TakeStamps takeStamps, QObject* parent = nullptr);
    bool isOpen() const { return log_.isOpen(); }

    // Every key and mouse event sent to the application, in the order sent. Allocates nothing.
    void eventSent(bool keyPress, std::int64_t capturedAtNs);

    // A voice not mixed this long after its event's capture is taken as never sounding.
    static constexpr std::int64_t kGiveUpNs = 1'000'000'000;
    // Events waiting at once; more within kGiveUpNs than anyone types, so the oldest goes first.
    static constexpr std::size_t kWaitingCapacity = 1024;

private:
    struct SentEvent {
        std::int64_t capturedAtNs;
        bool keyPress;
        bool mixed;
    };
    SentEvent& slot(std::uint64_t tag) { return waiting_[tag % kWaitingCapacity]; }
    void collect();
    void match(const TockoMixStamp& stamp);
    void retire(std::int64_t nowNs);

    TakeStamps takeStamps_;
    QFile log_;
    QTimer poll_;
    // A ring indexed by tag: the events tagged oldestTag_ .. nextTag_ - 1 wait for their stamps.
    std::vector<SentEvent> waiting_;
    std::uint64_t oldestTag_ = 1;
    std::uint64_t nextTag_ = 1;
};

}  // namespace tocko::host
