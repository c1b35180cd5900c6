#pragma once
// Asks a PulseAudio server (or PipeWire's Pulse service) whether it has an output yet, before
// SDL's audio starts on it.
//
// SDL 2.26's PulseAudio backend copies the server's default sink and source names unchecked
// while its audio starts; a server that runs but has no sink yet (just restarted, before its
// devices are loaded) reports none, and SDL would crash on it. Starting SDL's audio waits for
// Ready instead.

#include <string>
#include <vector>

namespace tocko::audio {

enum class SoundServerState {
    Absent,    // no PulseAudio client library, or no server to connect to: SDL picks another way out
    NotReady,  // a server is there but names no default sink or source yet, or does not answer
    Ready,
};

struct PulseServerReport {
    SoundServerState state = SoundServerState::Absent;
    // The server's outputs by their descriptions, the names SDL lists them by.
    std::vector<std::string> outputs;
};

// Blocks for at most a couple of seconds (a server that accepts but never answers); call it off
// the key path. Starts no server.
PulseServerReport askPulseServer();

}  // namespace tocko::audio
