#pragma once
// Keeps the audio engine playing on the output the user chose, or on the system default while
// that one is absent, and brings the sound back on its own after a device or the whole sound
// server went away. Nothing polls while sound plays: SDL reports a device that died or appeared
// (DeviceEvents) and the follower wakes up for that. Only while no device at all can be opened
// does it try again, with a growing pause.
//
// Every SDL audio call (list, open, close) runs on one worker thread, one job at a time, so the
// GUI thread, and with it the key path, never waits for a sound server. A switch opens the new
// device first, hands the mix over (voices sounding at that moment fade out, later ones start on
// the new device), closes the old one and then starts the new one, so nothing is played twice
// and a key pressed meanwhile is heard on the new device. On a PulseAudio server the device
// stays open and the server moves its stream instead (AudioDevice::movedOnServer): no gap at all.

#include "audio/audio_engine.h"
#include "audio/latency_choice.h"
#include "audio/sound_server_probe.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tocko::audio {
class AudioDevice;
class DeviceEvents;
}  // namespace tocko::audio

namespace tocko {

// What lies between a key and the output: the program's own part (asking for the voice to the
// block that first mixed it, the median of the latest keys, once a key has played while measured),
// the period SDL granted, and what the sound server adds (its buffer for our stream and the sink's
// latency) where one reports it. Without a server the period is the device's buffer.
struct OutputLatency {
    double bufferMs = 0.0;
    std::optional<double> programMs;
    std::optional<double> serverBufferMs;
    std::optional<double> sinkMs;
    // The device plays through a sound server, whose part is reported once it has been asked.
    bool onServer = false;
    // The sink is a Bluetooth device: its link adds far more than all of this.
    bool bluetooth = false;

    std::optional<double> serverMs() const {
        if (!serverBufferMs || !sinkMs) return std::nullopt;
        return *serverBufferMs + *sinkMs;
    }
};

class OutputFollower : public QObject {
    Q_OBJECT

public:
    // The pauses between attempts while no output opens: short at first, so a restarting sound
    // server is found again within about a second, then longer once it has stayed away.
    static constexpr int kFirstRetryMs = 100;
    static constexpr int kRetryCapMs = 500;
    static constexpr int kPatientRetryMs = 10'000;
    static constexpr int kPatientAfterAttempts = 60;
    // Failed attempts in a row before the notice says that no output opens.
    static constexpr int kNoticeAfterAttempts = 3;

    explicit OutputFollower(audio::AudioEngine& engine, QObject* parent = nullptr);
    ~OutputFollower() override;

    // Opens the chosen output (else the default). The engine runs for a device (initForDevice).
    void start();
    // Ends every job, closes the device and stops SDL's events, all on the worker; nothing happens
    // afterwards. Waits at most about 2 s: a worker stuck inside SDL (a sound server that stopped
    // answering) is left behind, and then this returns false (see abandoned()).
    bool shutdown();
    // The worker was left behind stuck: the engine's mixer may still be rendered by a device it
    // holds, so the owner must never free the engine.
    bool abandoned() const { return abandoned_; }

    // An output's name as SDL lists it; empty: the system default.
    void choose(const QString& name);
    const QString& chosen() const { return chosen_; }
    // The outputs SDL listed last.
    const QStringList& devices() const { return devices_; }
    // The chosen output is listed (always true for the system default).
    bool chosenPresent() const;
    // The output that plays now ("" for the system default); none while none is open.
    std::optional<QString> current() const;
    // A device plays, or one is being opened to take over: plays are worth posting.
    bool hasOutput() const;
    std::optional<OutputLatency> latency() const;
    // Lists the outputs again (the settings page shows them).
    void refreshDevices();

    // The period and server latency outputs open with; an open one is opened again with the new.
    void chooseLatency(audio::LatencyChoice choice);
    audio::LatencyChoice latencyChoice() const { return latencyChoice_; }
    // What the next output opens with: the choice's, or longer after underruns.
    audio::OutputTiming timing() const { return timing_; }
    // A voice was asked for: while sound plays, the device's underruns are looked at every second,
    // and kUnderrunsToStepUp of them within kUnderrunWindow looks open it again with a longer
    // period (as far as Safe's).
    void noteActivity();
    static constexpr std::uint32_t kUnderrunsToStepUp = 3;
    static constexpr int kUnderrunCheckMs = 1000;
    static constexpr std::size_t kUnderrunWindow = 10;
    // While on (the settings page shows the figure), the program's part is measured and
    // refreshLatency() asks the server for its part, changed() following with the figures.
    void measureLatency(bool on);
    void refreshLatency();

signals:
    // The list, the current output or its latency changed.
    void changed();
    void noticeRequested(const QString& text);

private:
    struct Job;
    void reconcile();
    QString desiredOutput() const;
    void run(std::shared_ptr<Job> job, void (OutputFollower::*done)(Job&));
    void watching(Job& job);
    void measured(Job& job);
    void checkUnderruns();
    // handOverFirst: closeFirst still plays; it plays out the hand-over before it closes.
    void openOutput(std::unique_ptr<audio::AudioDevice> closeFirst, bool handOverFirst = false);
    void opened(Job& job);
    void tookOver(Job& job);
    // Where a server moves the stream between outputs, it moves instead of a new device opening.
    void moveOutput(const QString& name);
    void moved(Job& job);
    // A device plays where it will stay for now: tell of an absent choice, then look again.
    void settled();
    void closed(Job& job);
    void listed(Job& job);
    void audited(Job& job);
    void audit();
    void failedToOpen();
    void onDeviceEvent(bool added);
    void setDevices(const QStringList& names);

    audio::AudioEngine& engine_;
    std::unique_ptr<QThreadPool> worker_;
    QFutureWatcher<void> watcher_;
    std::shared_ptr<Job> job_;
    void (OutputFollower::*done_)(Job&) = nullptr;
    std::unique_ptr<audio::DeviceEvents> events_;
    QTimer retry_;
    QTimer underrunCheck_;
    // Once after a switch to the default while the chosen output is absent (see audit()).
    QTimer audit_;
    bool started_ = false;
    bool stopped_ = false;
    bool abandoned_ = false;
    bool measuring_ = false;
    audio::LatencyChoice latencyChoice_ = audio::kDefaultLatencyChoice;
    audio::OutputTiming timing_ = audio::outputTiming(audio::kDefaultLatencyChoice);
    // TOCKO_OUTPUT_TIMING, when set: the timing of every output, whatever the choice.
    std::optional<audio::OutputTiming> fixedTiming_;
    // The server's part for the device of this generation, as last asked.
    std::optional<audio::PulseStreamLatency> serverLatency_;
    std::uint32_t serverLatencyOf_ = 0;
    std::optional<double> programMs_;
    // The playing device's underrun count at each of the latest looks, oldest first.
    std::vector<std::uint32_t> underrunLooks_;
    // What the playing device was opened for (it may have been granted a longer period).
    audio::OutputTiming deviceTiming_;
    bool switching_ = false;
    bool listWanted_ = false;
    // The chosen output was listed but would not open: not tried again until a device appears.
    bool chosenRefused_ = false;
    bool absenceNoticed_ = false;
    bool silenceNoticed_ = false;
    int failedAttempts_ = 0;
    QString chosen_;
    QStringList devices_;
};

}  // namespace tocko
