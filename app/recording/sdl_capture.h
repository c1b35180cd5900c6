#pragma once
// A capture device through SDL: mono float at 44100 Hz (SDL converts whatever the device gives).
// SDL's audio thread writes into a preallocated ring that the GUI thread drains; it neither
// allocates nor locks. On a sound server the devices are its sources.

#include "app/recording/capture_source.h"

#include <atomic>
#include <memory>

namespace tocko::recording {

class SdlCapture : public CaptureSource {
public:
    SdlCapture();
    ~SdlCapture() override;

    // The capture devices' names as SDL lists them.
    static QStringList deviceNames();

    bool start(const QString& device) override;
    void stop() override;
    QString error() const override { return error_; }
    void drain(std::vector<float>& into) override;
    std::int64_t frameAt(std::int64_t steadyNanos) const override;

private:
    static void callback(void* self, unsigned char* stream, int bytes);

    std::uint32_t device_ = 0;
    bool subsystem_ = false;
    QString error_;
    std::unique_ptr<float[]> ring_;
    std::atomic<std::uint64_t> written_{0};  // frames the callback wrote, ever
    std::uint64_t read_ = 0;                  // frames drained, ever
    // Where the last callback ended, in frames and steady-clock time; the sequence is odd while
    // the callback writes the pair.
    std::atomic<std::uint64_t> sequence_{0};
    std::atomic<std::int64_t> anchorFrames_{0};
    std::atomic<std::int64_t> anchorNanos_{0};
};

}  // namespace tocko::recording
