#pragma once
// Where the recorder's samples come from: a capture device (SDL), or a test's own feed. Samples
// are mono at 44100 Hz; a source also tells which sample was being captured at a moment of the
// steady clock, so key events can be placed in the recording.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tocko::recording {

class CaptureSource {
public:
    virtual ~CaptureSource() = default;

    // Starts capturing from the device of that name (empty: the system's default). False, with
    // the reason in error(), when it cannot.
    virtual bool start(const QString& device) = 0;
    virtual void stop() = 0;
    virtual QString error() const = 0;
    // Appends what was captured since the last call.
    virtual void drain(std::vector<float>& into) = 0;
    // The index of the sample captured at `steadyNanos` (std::chrono::steady_clock), counted
    // from the first sample since start(); may lie ahead of what has been drained.
    virtual std::int64_t frameAt(std::int64_t steadyNanos) const = 0;
};

}  // namespace tocko::recording
