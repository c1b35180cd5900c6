#pragma once
// A PulseAudio server of the test's own, and recorders of what its null sinks play. The test's
// environment points every client (SDL's PulseAudio driver included) at it; no client ever starts
// a server of its own.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace tocko::test_support {

// Runs a short command of the sound server's tools; its standard output, trimmed. A failure is a
// test failure.
QString pulseTool(const QString& program, const QStringList& arguments);

// Whether pulseaudio and parec are installed (debian-packages.txt).
bool pulseToolsInstalled();

// Points HOME, XDG_RUNTIME_DIR, PULSE_CLIENTCONFIG and SDL_AUDIODRIVER at a server in `folder`.
// False when the folder cannot be prepared.
bool usePulseServerIn(const QTemporaryDir& folder);

// One pulseaudio daemon of the test's own.
class SoundServer {
public:
    explicit SoundServer(const QTemporaryDir& folder) : folder_(folder) {}
    ~SoundServer() { stop(); }

    // Starts it and waits until it answers; false when it does not.
    bool start();
    // As a crash would: no goodbye to the clients.
    void kill();
    void stop();
    // SIGSTOP and SIGCONT: a server that hangs, and one that comes back.
    void pause();
    void resume();
    // Loads a null sink called `name` (its description too) with extra properties
    // ("device.bus=bluetooth"); the module's number.
    QString loadSink(const QString& name, const QString& properties = {});
    void unload(const QString& module);
    void setDefault(const QString& sink);

private:
    const QTemporaryDir& folder_;
    std::unique_ptr<QProcess> process_;
};

// What a sink plays, as parec records its monitor: float32 stereo at 44100 Hz.
class Recorder {
public:
    Recorder(const QString& path, const QString& sink);
    ~Recorder();
    std::vector<float> samples() const;
    long frames() const { return long(samples().size() / 2); }

private:
    QString path_;
    QProcess process_;
};

}  // namespace tocko::test_support
