#include "host/capture_events.h"

namespace tocko::host {

channel::MethodCall keyboardEventCall(const KeyEventRecord& record) {
    return {"keyboardEvent", channel::Map{{"category", record.category},
                                          {"down", record.down},
                                          {"pan", record.pan}}};
}

channel::MethodCall mouseEventCall(const MouseEventRecord& record) {
    return {"mouseEvent", channel::Map{{"down", record.down}}};
}

}  // namespace tocko::host
