#pragma once
// The window channel events that report captured input, built from the filter's records.

#include "channel/key_event.h"
#include "channel/value.h"
#include "host/capture_filter.h"

namespace tocko::host {

// The key event in the form the channel sends without allocating.
channel::KeyEvent keyEvent(const KeyEventRecord& record);
// The key event as a general call, with {"category", "down", "pan"}, keys in that order, then "key" (the physical
// key's position as an integer) when it is known; receivers that do not know "key" ignore it.
channel::MethodCall keyboardEventCall(const KeyEventRecord& record);
// "mouseEvent" with {"down"}.
channel::MethodCall mouseEventCall(const MouseEventRecord& record);

}  // namespace tocko::host
