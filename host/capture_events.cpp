#include "host/capture_events.h"

#include <utility>

#include "channel/window_protocol.h"

namespace tocko::host {

channel::KeyEvent keyEvent(const KeyEventRecord& record) {
    return {.category = record.category, .down = record.down, .pan = record.pan, .position = record.position};
}

channel::MethodCall keyboardEventCall(const KeyEventRecord& record) {
    return {std::string(channel::window::kKeyboardEvent), channel::keyEventArgument(keyEvent(record))};
}

channel::MethodCall mouseEventCall(const MouseEventRecord& record) {
    return {std::string(channel::window::kMouseEvent), channel::Map{{"down", record.down}}};
}

}  // namespace tocko::host
