#pragma once
// Lookup and range checks over the parameter tables that filterParameters() publishes.

#include "audio/audio_types.h"

namespace tocko::audio {

// The table row of `number`, or nullptr when the filter has no such parameter.
const ParameterInfo* findFilterParameter(Filter filter, int number);

// Throws AudioError unless `value` is acceptable for parameter `number` of `filter`.
void checkFilterParameter(Filter filter, int number, float value);

const char* filterName(Filter filter);

}  // namespace tocko::audio
