#pragma once
// The window channel events that report captured input, built from the filter's records.

#include "channel/value.h"
#include "host/capture_filter.h"

namespace tocko::host {

// the key event with {"category", "down", "pan"}, keys in that order, then "key" (the physical
// key's position as an integer) when it is known; receivers that do not know "key" ignore it.
channel::MethodCall keyboardEventCall(const KeyEventRecord& record);
// "mouseEvent" with {"down"}.
channel::MethodCall mouseEventCall(const MouseEventRecord& record);

}  // namespace tocko::host
