#include "host/capture_events.h"

#include "channel/window_protocol.h"

namespace tocko::host {

channel::MethodCall keyboardEventCall(const KeyEventRecord& record) {
    return {std::string(channel::window::kKeyboardEvent), channel::Map{{"category", record.category},
                                          {"down", record.down},
                                          {"pan", record.pan}}};
}

channel::MethodCall mouseEventCall(const MouseEventRecord& record) {
    return {std::string(channel::window::kMouseEvent), channel::Map{{"down", record.down}}};
}

}  // namespace tocko::host
