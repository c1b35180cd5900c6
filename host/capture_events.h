#pragma once
// The window channel events that report captured input, built from the filter's records.

#include "channel/value.h"
#include "host/capture_filter.h"

namespace tocko::host {

// the key event with {"category", "down", "pan"}, keys in that order.
channel::MethodCall keyboardEventCall(const KeyEventRecord& record);
// "mouseEvent" with {"down"}.
channel::MethodCall mouseEventCall(const MouseEventRecord& record);

}  // namespace tocko::host
