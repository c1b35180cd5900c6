#include "audio/sound_server_probe.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

namespace tocko::audio {

namespace {

// The client library is opened at run time, as SDL opens it: no link to it, nothing loaded
// where no server is ever asked.
struct PulseLibrary {
    decltype(&pa_mainloop_new) mainloopNew = nullptr;
    decltype(&pa_mainloop_get_api) mainloopApi = nullptr;
    decltype(&pa_mainloop_prepare) prepare = nullptr;
    decltype(&pa_mainloop_poll) poll = nullptr;
    decltype(&pa_mainloop_dispatch) dispatch = nullptr;
    decltype(&pa_mainloop_free) mainloopFree = nullptr;
    decltype(&pa_context_new) contextNew = nullptr;
    decltype(&pa_context_connect) connect = nullptr;
    decltype(&pa_context_get_state) contextState = nullptr;
    decltype(&pa_context_get_server_info) serverInfo = nullptr;
    decltype(&pa_context_get_sink_info_list) sinkList = nullptr;
    decltype(&pa_context_get_sink_input_info_list) streamList = nullptr;
    decltype(&pa_context_get_sink_input_info) streamInfo = nullptr;
    decltype(&pa_context_get_sink_info_by_index) sinkInfo = nullptr;
    decltype(&pa_context_move_sink_input_by_index) moveToIndex = nullptr;
    decltype(&pa_context_move_sink_input_by_name) moveToName = nullptr;
    decltype(&pa_proplist_gets) property = nullptr;
    decltype(&pa_context_disconnect) disconnect = nullptr;
    decltype(&pa_context_unref) contextUnref = nullptr;
    decltype(&pa_operation_get_state) operationState = nullptr;
    decltype(&pa_operation_unref) operationUnref = nullptr;
    bool loaded = false;

    PulseLibrary() {
        void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        loaded = find(library, mainloopNew, "pa_mainloop_new") && find(library, mainloopApi, "pa_mainloop_get_api") &&
                 find(library, prepare, "pa_mainloop_prepare") && find(library, poll, "pa_mainloop_poll") &&
                 find(library, dispatch, "pa_mainloop_dispatch") && find(library, mainloopFree, "pa_mainloop_free") &&
                 find(library, contextNew, "pa_context_new") && find(library, connect, "pa_context_connect") &&
                 find(library, contextState, "pa_context_get_state") &&
                 find(library, serverInfo, "pa_context_get_server_info") &&
                 find(library, sinkList, "pa_context_get_sink_info_list") &&
                 find(library, streamList, "pa_context_get_sink_input_info_list") &&
                 find(library, streamInfo, "pa_context_get_sink_input_info") &&
                 find(library, sinkInfo, "pa_context_get_sink_info_by_index") &&
                 find(library, moveToIndex, "pa_context_move_sink_input_by_index") &&
                 find(library, moveToName, "pa_context_move_sink_input_by_name") &&
                 find(library, property, "pa_proplist_gets") &&
                 find(library, disconnect, "pa_context_disconnect") && find(library, contextUnref, "pa_context_unref") &&
                 find(library, operationState, "pa_operation_get_state") &&
                 find(library, operationUnref, "pa_operation_unref");
        // Stays open: SDL opens the same library, and unloading it buys nothing.
    }

    template <typename Function>
    static bool find(void* library, Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }
};

const PulseLibrary& pulse() {
    static const PulseLibrary library;
    return library;
}

constexpr auto kAnswerWithin = std::chrono::seconds(2);

// One connection's main loop, turned until `done` or the deadline.
class Session {
public:
    explicit Session(const PulseLibrary& pa) : pa_(pa), loop_(pa.mainloopNew()) {
        if (loop_) context_ = pa.contextNew(pa.mainloopApi(loop_), "TockoTap output check");
    }
    // Connects without starting a server; false when none is ready to talk.
    bool connect() {
        if (!context_ || pa_.connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
        turnUntil([&] {
            const pa_context_state_t state = pa_.contextState(context_);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        return pa_.contextState(context_) == PA_CONTEXT_READY;
    }
    ~Session() {
        if (context_) {
            pa_.disconnect(context_);
            pa_.contextUnref(context_);
        }
        if (loop_) pa_.mainloopFree(loop_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    pa_context* context() const { return context_; }

    template <typename Done>
    bool turnUntil(Done done) {
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline_ - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            if (pa_.prepare(loop_, int(left.count())) < 0 || pa_.poll(loop_) < 0 || pa_.dispatch(loop_) < 0) return false;
        }
        return true;
    }

private:
    const PulseLibrary& pa_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    const std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + kAnswerWithin;
};

struct ServerInfo {
    bool answered = false;
    bool named = false;
};

void onServerInfo(pa_context*, const pa_server_info* info, void* into) {
    auto* result = static_cast<ServerInfo*>(into);
    result->answered = true;
    result->named = info && info->default_sink_name && info->default_source_name;
}

struct SinkList {
    bool complete = false;
    std::vector<std::string> descriptions;
    std::vector<std::uint32_t> indices;
};

void onSink(pa_context*, const pa_sink_info* sink, int end, void* into) {
    auto* result = static_cast<SinkList*>(into);
    if (end) {
        result->complete = true;
    } else if (sink && sink->description) {
        result->descriptions.emplace_back(sink->description);
        result->indices.push_back(sink->index);
    }
}

struct OwnStreams {
    const PulseLibrary* pa = nullptr;
    std::string processId;
    bool complete = false;
    std::optional<std::uint32_t> newest;
};

void onStream(pa_context*, const pa_sink_input_info* stream, int end, void* into) {
    auto* result = static_cast<OwnStreams*>(into);
    if (end) {
        result->complete = true;
        return;
    }
    if (!stream || !stream->proplist) return;
    const char* process = result->pa->property(stream->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    // The server numbers streams upwards: the highest of ours is the one opened last.
    if (process && result->processId == process) result->newest = std::max(result->newest.value_or(0), stream->index);
}

struct MoveResult {
    bool answered = false;
    bool moved = false;
};

void onMoved(pa_context*, int success, void* into) {
    auto* result = static_cast<MoveResult*>(into);
    result->answered = true;
    result->moved = success != 0;
}

struct StreamLatency {
    bool answered = false;
    bool found = false;
    std::uint32_t sink = 0;
    pa_usec_t buffer = 0;
    pa_usec_t sinkLatency = 0;
};

void onStreamLatency(pa_context*, const pa_sink_input_info* stream, int end, void* into) {
    auto* result = static_cast<StreamLatency*>(into);
    if (end) {
        result->answered = true;
        return;
    }
    if (!stream) return;
    result->found = true;
    result->sink = stream->sink;
    result->buffer = stream->buffer_usec;
    result->sinkLatency = stream->sink_usec;
}

struct SinkBus {
    const PulseLibrary* pa = nullptr;
    bool answered = false;
    bool bluetooth = false;
};

void onSinkBus(pa_context*, const pa_sink_info* sink, int end, void* into) {
    auto* result = static_cast<SinkBus*>(into);
    if (end) {
        result->answered = true;
        return;
    }
    if (!sink || !sink->proplist) return;
    const char* bus = result->pa->property(sink->proplist, PA_PROP_DEVICE_BUS);
    result->bluetooth = bus && std::string_view(bus) == "bluetooth";
}

// Sends one request and turns the loop until it is answered; false when it was not.
template <typename Answered, typename Ask>
bool request(const PulseLibrary& pa, Session& session, Ask ask, Answered answered) {
    pa_operation* asked = ask();
    if (!asked) return false;
    session.turnUntil([&] { return answered() || pa.operationState(asked) != PA_OPERATION_RUNNING; });
    pa.operationUnref(asked);
    return answered();
}

}  // namespace

PulseServerReport askPulseServer() {
    const PulseLibrary& pa = pulse();
    if (!pa.loaded) return {};
    Session session(pa);
    pa_context* context = session.context();
    if (!session.connect()) {
        // A server that accepts but does not finish the handshake is there, only not ready.
        const bool pending = context && PA_CONTEXT_IS_GOOD(pa.contextState(context));
        return {pending ? SoundServerState::NotReady : SoundServerState::Absent, {}};
    }
    ServerInfo info;
    if (!request(pa, session, [&] { return pa.serverInfo(context, &onServerInfo, &info); }, [&] { return info.answered; }))
        return {SoundServerState::NotReady, {}};
    SinkList sinks;
    request(pa, session, [&] { return pa.sinkList(context, &onSink, &sinks); }, [&] { return sinks.complete; });
    return {info.named ? SoundServerState::Ready : SoundServerState::NotReady, std::move(sinks.descriptions)};
}

std::optional<std::uint32_t> newestOwnPulseStream() {
    const PulseLibrary& pa = pulse();
    if (!pa.loaded) return std::nullopt;
    Session session(pa);
    if (!session.connect()) return std::nullopt;
    OwnStreams streams{&pa, std::to_string(::getpid()), false, std::nullopt};
    if (!request(pa, session, [&] { return pa.streamList(session.context(), &onStream, &streams); },
                 [&] { return streams.complete; }))
        return std::nullopt;
    return streams.newest;
}

bool movePulseStream(std::uint32_t stream, const std::string& output) {
    const PulseLibrary& pa = pulse();
    if (!pa.loaded) return false;
    Session session(pa);
    if (!session.connect()) return false;
    pa_context* context = session.context();
    MoveResult result;
    const auto answered = [&] { return result.answered; };
    if (output.empty()) {
        // By the default's alias, not its current name: the server then keeps the stream on
        // whatever its default becomes.
        return request(pa, session, [&] { return pa.moveToName(context, stream, "@DEFAULT_SINK@", &onMoved, &result); },
                       answered) &&
               result.moved;
    }
    SinkList sinks;
    if (!request(pa, session, [&] { return pa.sinkList(context, &onSink, &sinks); }, [&] { return sinks.complete; }))
        return false;
    const auto found = std::find(sinks.descriptions.begin(), sinks.descriptions.end(), output);
    if (found == sinks.descriptions.end()) return false;
    const std::uint32_t sink = sinks.indices[std::size_t(found - sinks.descriptions.begin())];
    return request(pa, session, [&] { return pa.moveToIndex(context, stream, sink, &onMoved, &result); }, answered) &&
           result.moved;
}

std::optional<PulseStreamLatency> pulseStreamLatency(std::uint32_t stream) {
    const PulseLibrary& pa = pulse();
    if (!pa.loaded) return std::nullopt;
    Session session(pa);
    if (!session.connect()) return std::nullopt;
    pa_context* context = session.context();
    StreamLatency latency;
    if (!request(pa, session, [&] { return pa.streamInfo(context, stream, &onStreamLatency, &latency); },
                 [&] { return latency.answered; }) ||
        !latency.found)
        return std::nullopt;
    SinkBus bus{&pa};
    request(pa, session, [&] { return pa.sinkInfo(context, latency.sink, &onSinkBus, &bus); }, [&] { return bus.answered; });
    return PulseStreamLatency{double(latency.buffer) / 1000.0, double(latency.sinkLatency) / 1000.0, bus.bluetooth};
}

}  // namespace tocko::audio
