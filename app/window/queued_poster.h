#pragma once
// A channel poster that runs each task later on the event loop of a Qt object's thread, in the
// order posted. Tasks posted after the object is gone are dropped.

#include "channel/binary_messenger.h"

class QObject;

namespace tocko {

channel::Poster queuedPoster(QObject* context);

}  // namespace tocko
