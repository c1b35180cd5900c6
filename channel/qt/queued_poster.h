#pragma once
// A channel poster that runs each task later on the event loop of a Qt object's thread, in the
// order posted. Tasks posted after the object is gone are dropped.
//
// And a waker for the messenger's event lane on the same loop: each wake posts one event drawn
// from a small fixed pool, so waking allocates nothing. For the GUI thread only.

#include "channel/binary_messenger.h"

class QObject;

namespace tocko {

channel::Poster queuedPoster(QObject* context);

// The drain runs on context's thread, after what was posted before the wake; it is dropped with
// context.
channel::WakerFactory queuedWaker(QObject* context);

}  // namespace tocko
