#pragma once
// Recordings made in the test: strokes with set onsets laid at known times after their key
// events, over room noise and mains hum, with the truth kept beside them.

#include "app/recording/key_event.h"

#include <QString>

#include <cstdint>
#include <random>
#include <vector>

namespace tocko::recording::testing {

constexpr int kRate = 44100;

// A stroke and the sample where it starts.
struct Stroke {
    std::vector<float> samples;
    std::int64_t onset = 0;
};

enum class StrokeKind {
    Click,   // a bright noise burst that dies in a few milliseconds
    Tap,     // a dull knock: a few damped modes
    Ringing, // a knock whose low modes ring for a third of a second
    Switch,  // a press of a built-in pack's switch, as its synthesiser makes it
};

// Peak `peak` (full scale 1); the Switch kind's releases come from state "up".
Stroke makeStroke(StrokeKind kind, double peak, std::uint64_t seed, bool release = false);

class RecordingBuilder {
public:
    explicit RecordingBuilder(double seconds, std::uint64_t seed = 1);

    // Gaussian noise of this RMS and a 50 Hz hum with its harmonics, at their levels in dBFS.
    RecordingBuilder& noise(double dbfs);
    RecordingBuilder& hum(double dbfs);
    // The event, and the stroke `latencyMs` after it; returns the stroke's onset in samples.
    std::int64_t strike(const QString& key, bool down, double timeMs, double latencyMs, const Stroke& stroke);
    // Only the event: a key whose stroke the microphone never heard.
    void event(const QString& key, bool down, double timeMs);

    // The samples, clipped to -1..1 as a converter would.
    std::vector<float> samples() const;
    const std::vector<KeyEvent>& events() const { return events_; }

private:
    std::vector<double> signal_;
    std::vector<KeyEvent> events_;
    std::mt19937_64 random_;
};

}  // namespace tocko::recording::testing
