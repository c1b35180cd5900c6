// The least a program that answers every key with a sound can spend in the footprint benchmark's
// harness, as the yardstick for the host program's own figures: XInput2 raw key presses and
// releases read from the X connection in a poll loop, and for each one a short click mixed into
// SDL's output at the host's buffer of 512 frames. No effects, no UI, no settings, no channel.
// Runs until SIGTERM or SIGINT; needs DISPLAY, and SDL_AUDIODRIVER=disk for the harness.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 512;
constexpr int kClickFrames = kRate / 10;
constexpr int kVoices = 8;

std::array<float, kClickFrames> click;
std::atomic<unsigned> strokes{0};
volatile std::sig_atomic_t stopRequested = 0;

struct Voices {
    unsigned started = 0;
    std::array<int, kVoices> position;
    int next = 0;
};

void makeClick() {
    for (int i = 0; i < kClickFrames; ++i) {
        const float t = float(i) / kRate;
        click[i] = 0.3f * std::exp(-t * 60.0f) * std::sin(2.0f * 3.14159265f * 2200.0f * t);
    }
}

void fill(void* user, Uint8* stream, int bytes) {
    Voices& voices = *static_cast<Voices*>(user);
    float* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / int(2 * sizeof(float));
    std::fill(out, out + 2 * frames, 0.0f);
    for (const unsigned now = strokes.load(std::memory_order_acquire); voices.started != now; ++voices.started) {
        voices.position[voices.next] = 0;
        voices.next = (voices.next + 1) % kVoices;
    }
    for (int& position : voices.position)
        for (int i = 0; i < frames && position < kClickFrames; ++i, ++position) {
            out[2 * i] += click[position];
            out[2 * i + 1] += click[position];
        }
}

void requestStop(int) { stopRequested = 1; }

}  // namespace

int main() {
    // The stop signals stay blocked except inside the wait, so one that comes while events are
    // being read still ends the wait at once. Threads started later (SDL's) inherit the block.
    sigset_t stopSignals, unblocked;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &unblocked);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    makeClick();

    Display* display = XOpenDisplay(nullptr);
    int opcode = 0, event = 0, error = 0, major = 2, minor = 0;
    if (!display || !XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        std::fprintf(stderr, "key_sound_floor: no X server with XInput 2\n");
        return 1;
    }
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> mask{};
    XISetMask(mask.data(), XI_RawKeyPress);
    XISetMask(mask.data(), XI_RawKeyRelease);
    XIEventMask selection{XIAllMasterDevices, int(mask.size()), mask.data()};
    XISelectEvents(display, DefaultRootWindow(display), &selection, 1);
    XFlush(display);

    Voices voices;
    voices.position.fill(kClickFrames);
    SDL_AudioSpec wanted{}, obtained{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = fill;
    wanted.userdata = &voices;
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return 1;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        std::fprintf(stderr, "key_sound_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(device, 0);

    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!stopRequested) {
        while (XPending(display)) {
            XEvent next;
            XNextEvent(display, &next);
            if (next.xcookie.type == GenericEvent && next.xcookie.extension == opcode &&
                XGetEventData(display, &next.xcookie)) {
                if (next.xcookie.evtype == XI_RawKeyPress || next.xcookie.evtype == XI_RawKeyRelease)
                    strokes.fetch_add(1, std::memory_order_release);
                XFreeEventData(display, &next.xcookie);
            }
        }
        ppoll(&connection, 1, nullptr, &unblocked);
    }
    SDL_CloseAudioDevice(device);
    SDL_Quit();
    XCloseDisplay(display);
    return 0;
}
