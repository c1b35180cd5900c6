#pragma once
// The capture-to-sound latency probe (TOCKO_LATENCY_LOG): for every key press, the time from the
// capture filter accepting it to the audio callback that first mixed its voice, one line of
// milliseconds per press.
//
// Every key or mouse event sent to the application starts exactly one voice while sounds are on,
// and the audio engine numbers voices in the order they start; so the n-th mix stamp belongs to
// the n-th event sent. An event that never sounded (sounds off, pack still loading and failing)
// is skipped once a later stamp shows it was passed over.

#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>

#include "app/main.h"

namespace tocko::host {

class LatencyProbe : public QObject {
    Q_OBJECT
public:
    using TakeStamps = std::function<std::size_t(TockoMixStamp* out, std::size_t capacity)>;

    LatencyProbe(const QString& logPath, TakeStamps takeStamps, QObject* parent = nullptr);
    bool isOpen() const { return log_.isOpen(); }

    // Every key and mouse event sent to the application, in the order sent.
    void eventSent(bool keyPress, std::int64_t capturedAtNs);

    // A voice mixed later than this after an event's capture cannot be that event's.
    static constexpr std::int64_t kGiveUpNs = 1'000'000'000;

private:
    struct SentEvent {
        bool keyPress;
        std::int64_t capturedAtNs;
    };
    void collect();
    void match(const TockoMixStamp& stamp);

    TakeStamps takeStamps_;
    QFile log_;
    QTimer poll_;
    std::deque<SentEvent> sent_;
};

}  // namespace tocko::host
