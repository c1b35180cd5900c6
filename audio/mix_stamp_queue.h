#pragma once
// Carries the latency probe's (tag, time) pairs from the audio thread to the owning thread.
// Preallocated; the audio thread only ever calls try_enqueue, which never allocates.

#include <readerwriterqueue/readerwriterqueue.h>

#include "audio/audio_types.h"

namespace tocko::audio {

using MixStampQueue = moodycamel::ReaderWriterQueue<MixStamp>;

}  // namespace tocko::audio
