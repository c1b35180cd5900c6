#pragma once
// Cuts a recording of a keyboard into its strokes. The program knows when each key went down and
// up from its own capture, so each event names its stroke; only where the stroke starts has to be
// found in the audio, in a window from just before the event to the capture latency and a little
// more after it. The onset is the first sample of the high-passed signal that rises clearly above
// both the room's noise and whatever was still ringing just before, moved back to the nearest
// preceding minimum of its energy; the cut runs from a few samples before the onset to where the
// stroke has fallen back into the noise, and never into the next stroke.

#include "app/recording/key_event.h"
#include "app/recording/noise_floor.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tocko::recording {

struct CutSettings {
    int sampleRate = 44100;
    // How long a sound takes from the switch to the recording's samples: the capture's buffering.
    double latencyMs = 50.0;
    double searchBeforeMs = 10.0;
    double searchAfterMs = 150.0;  // beyond the latency
    double preRollSamples = 16;
    double maxStrokeMs = 300.0;
    // Two keys whose presses come closer than this cannot be told apart in the audio.
    double togetherMs = 60.0;
};

// Why a take cannot be used, in the words the recorder shows.
enum class TakeProblem { None, TwoKeys, NoStroke, Clipped, TooQuiet };
QString takeProblemText(TakeProblem problem);

// One stroke found in the recording, in samples of it.
struct StrokeCut {
    std::int64_t onset = 0;
    std::int64_t first = 0;  // the cut's first sample (a few before the onset)
    std::int64_t end = 0;    // one past the cut's last sample
};

// One press of a key and its release.
struct Take {
    QString key;
    double downMs = 0.0;
    std::optional<double> upMs;  // none: the recording ended with the key held
    TakeProblem problem = TakeProblem::None;
    std::optional<StrokeCut> press;    // set when the take is usable
    std::optional<StrokeCut> release;  // none when no release sound was found (or no key-up)
};

// The takes of the events, in the order of their presses. `mono` is the recording (one channel,
// -1..1), `noise` its room's noise as measured before or beside it.
std::vector<Take> cutTakes(std::span<const float> mono, const std::vector<KeyEvent>& events, const NoiseFloor& noise,
                           const CutSettings& settings = {});

}  // namespace tocko::recording
