#include "sound/pulse_server.h"

#include "tests/qt_application.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>

#include <sys/prctl.h>

namespace tocko::test_support {

using namespace std::chrono_literals;

QString pulseTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10'000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool pulseToolsInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
}

bool usePulseServerIn(const QTemporaryDir& folder) {
    if (!folder.isValid()) return false;
    const QString runtime = folder.path() + QStringLiteral("/runtime");
    QDir(folder.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A client must never start a server of its own: the test decides when one runs.
    QFile config(folder.path() + QStringLiteral("/client.conf"));
    if (!config.open(QIODevice::WriteOnly)) return false;
    config.write("autospawn = no\n");
    config.close();
    qputenv("HOME", folder.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    qputenv("PULSE_CLIENTCONFIG", config.fileName().toUtf8());
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    return true;
}

bool SoundServer::start() {
    process_ = std::make_unique<QProcess>();
    // Its messages go to a file, and it dies with the test: a test that fails hard must not
    // leave a server behind that holds the test runner's output open.
    process_->setStandardOutputFile(folder_.filePath(QStringLiteral("server.log")), QIODevice::Append);
    process_->setStandardErrorFile(folder_.filePath(QStringLiteral("server.log")), QIODevice::Append);
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start(QStringLiteral("pulseaudio"),
                    {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                     QStringLiteral("--disallow-exit"), QStringLiteral("-L"),
                     QStringLiteral("module-native-protocol-unix auth-anonymous=1")});
    if (!process_->waitForStarted(10'000)) return false;
    return testing::runEventsUntil([] {
        QProcess info;
        info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        return info.waitForFinished(5'000) && info.exitCode() == 0;
    }, 20s);
}

void SoundServer::kill() {
    process_->kill();
    process_->waitForFinished(10'000);
    process_.reset();
}

void SoundServer::stop() {
    if (process_) kill();
}

void SoundServer::pause() { ::kill(pid_t(process_->processId()), SIGSTOP); }

void SoundServer::resume() { ::kill(pid_t(process_->processId()), SIGCONT); }

QString SoundServer::loadSink(const QString& name, const QString& properties) {
    // Quoted as one module argument when there is more than the description.
    const QString sinkProperties =
        properties.isEmpty() ? QStringLiteral("sink_properties=device.description=") + name
                             : QStringLiteral("sink_properties='device.description=%1 %2'").arg(name, properties);
    return pulseTool(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                               QStringLiteral("sink_name=") + name, sinkProperties});
}

void SoundServer::unload(const QString& module) { pulseTool(QStringLiteral("pactl"), {QStringLiteral("unload-module"), module}); }

void SoundServer::setDefault(const QString& sink) {
    pulseTool(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), sink});
}

Recorder::Recorder(const QString& path, const QString& sink) : path_(path) {
    process_.setStandardOutputFile(path);
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // A short latency also keeps the null sink rendering in small blocks.
    process_.start(QStringLiteral("parec"),
                   {QStringLiteral("-d"), sink + QStringLiteral(".monitor"), QStringLiteral("--format=float32le"),
                    QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"), QStringLiteral("--raw"),
                    QStringLiteral("--latency-msec=10")});
    process_.waitForStarted(10'000);
}

Recorder::~Recorder() {
    process_.kill();
    process_.waitForFinished(10'000);
}

std::vector<float> Recorder::samples() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(bytes.size() / sizeof(float) / 2 * 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace tocko::test_support
