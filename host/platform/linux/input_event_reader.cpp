#include "host/platform/linux/input_event_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tocko::host::linux_backend {

InputEventReader::Status InputEventReader::readFrom(int fd, const std::function<void(const input_event&)>& onEvent) {
    constexpr std::size_t kRecord = sizeof(input_event);
    char buffer[64 * kRecord];
    // The kernel refuses reads shorter than one record, so the budget goes in whole records.
    for (std::size_t budget = kRecordsPerCall * kRecord; budget >= kRecord;) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, budget));
        if (got == 0) return Status::Closed;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN ? Status::Open : Status::Closed;  // ENODEV: unplugged
        }
        budget -= static_cast<std::size_t>(got);
        const char* next = buffer;
        std::size_t left = static_cast<std::size_t>(got);
        if (partialSize_ > 0) {
            const std::size_t taken = std::min(left, kRecord - partialSize_);
            std::memcpy(partial_.data() + partialSize_, next, taken);
            partialSize_ += taken;
            next += taken;
            left -= taken;
            if (partialSize_ < kRecord) continue;
            input_event event;
            std::memcpy(&event, partial_.data(), kRecord);
            partialSize_ = 0;
            onEvent(event);
        }
        for (; left >= kRecord; next += kRecord, left -= kRecord) {
            input_event event;
            std::memcpy(&event, next, kRecord);  // the buffer is not aligned for the record
            onEvent(event);
        }
        std::memcpy(partial_.data(), next, left);
        partialSize_ = left;
    }
    return Status::Open;
}

}  // namespace tocko::host::linux_backend
