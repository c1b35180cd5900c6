#pragma once
// Asks a PulseAudio server (or PipeWire's Pulse service) whether it has an output yet, before
// SDL's audio starts on it, and moves the program's own stream between the server's outputs.
//
// SDL 2.26's PulseAudio backend copies the server's default sink and source names unchecked
// while its audio starts; a server that runs but has no sink yet (just restarted, before its
// devices are loaded) reports none, and SDL would crash on it. Starting SDL's audio waits for
// Ready instead.

#include <cstdint>
#include <optional>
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

// The newest playback stream this process has on the server: the one SDL has just opened. None
// without a server or such a stream. Blocks like askPulseServer.
std::optional<std::uint32_t> newestOwnPulseStream();

// Moves playback stream `stream` to the output with this description; empty: to the server's
// default, which the stream then follows as it changes. The server keeps a stream moved to a
// named output tied to it: when that output goes away the server moves the stream to its default
// itself, and back when the output returns. False when there is no such output, stream or
// server. Blocks like askPulseServer.
bool movePulseStream(std::uint32_t stream, const std::string& output);

// What the server adds to a playback stream of ours between its write and the output, as the
// server reports it, and what kind of output that is.
struct PulseStreamLatency {
    double bufferMs = 0.0;  // the stream's own buffer on the server
    double sinkMs = 0.0;    // the output's (sink's) latency
    // The sink's "device.bus" property says "bluetooth": a headset or speaker whose link adds far
    // more than anything here.
    bool bluetooth = false;
};

// None without a server or such a stream. Blocks like askPulseServer.
std::optional<PulseStreamLatency> pulseStreamLatency(std::uint32_t stream);

}  // namespace tocko::audio
