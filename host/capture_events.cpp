#include "host/capture_events.h"

#include <utility>

#include "channel/window_protocol.h"

namespace tocko::host {

channel::MethodCall keyboardEventCall(const KeyEventRecord& record) {
    channel::Map entries{{"category", record.category}, {"down", record.down}, {"pan", record.pan}};
    if (record.position != 0) entries.emplace_back("key", static_cast<std::int32_t>(record.position));
    return {std::string(channel::window::kKeyboardEvent), std::move(entries)};
}

channel::MethodCall mouseEventCall(const MouseEventRecord& record) {
    return {std::string(channel::window::kMouseEvent), channel::Map{{"down", record.down}}};
}

}  // namespace tocko::host
