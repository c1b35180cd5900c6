#pragma once
// Splits the byte stream of a kernel input device into `struct input_event` records. The kernel
// hands out whole records, but a pipe standing in for a device need not, so a record cut short
// by a read is kept until its rest arrives.

#include <linux/input.h>

#include <array>
#include <cstddef>
#include <functional>

namespace tocko::host::linux_backend {

class InputEventReader {
public:
    enum class Status { Open, Closed };

    // Records handed on per call at most: a device that floods cannot keep the event loop from
    // everything else; what is left wakes the caller again.
    static constexpr std::size_t kRecordsPerCall = 256;

    // Reads what the device (a non-blocking descriptor) has now, up to kRecordsPerCall, and
    // hands each complete record to onEvent, in order. Closed when the device is gone (end of
    // file, unplugged) or failing.
    Status readFrom(int fd, const std::function<void(const input_event&)>& onEvent);

private:
    std::array<char, sizeof(input_event)> partial_{};
    std::size_t partialSize_ = 0;
};

}  // namespace tocko::host::linux_backend
