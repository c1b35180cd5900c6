#include "app/sound/output_follower.h"

#include "audio/audio_device.h"
#include "audio/device_events.h"
#include "audio/mixer.h"
#include "audio/sound_server_probe.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tocko {

namespace {

using audio::AudioDevice;

constexpr int kRetryBufferFrames = 1024;
// How long an old device that still plays may take to play out the hand-over's fades.
constexpr auto kHandOverWait = std::chrono::milliseconds(250);
// Past the moment SDL's audio has started following a sound server's changes.
constexpr int kAuditAfterMs = 500;
// How long quitting waits for the worker; one stuck in SDL (a sound server that stopped
// answering) is left behind after this.
constexpr int kQuitWaitMs = 2000;

// TOCKO_OUTPUT_TIMING="<frames>/<milliseconds>" (benchmarks, diagnostics): every output opens with
// this period and server latency, whatever the choice, and never steps up.
std::optional<audio::OutputTiming> timingFromEnvironment() {
    const QList<QByteArray> parts = qgetenv("TOCKO_OUTPUT_TIMING").split('/');
    if (parts.size() != 2) return std::nullopt;
    bool framesRead = false;
    bool millisecondsRead = false;
    const audio::OutputTiming timing{parts[0].toInt(&framesRead), parts[1].toInt(&millisecondsRead)};
    if (!framesRead || !millisecondsRead || timing.periodFrames < 64 || timing.periodFrames > 4096 ||
        timing.serverLatencyMs < 0)
        return std::nullopt;
    return timing;
}

QStringList toQStringList(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) list.append(QString::fromStdString(name));
    return list;
}

}  // namespace

// One piece of work for the worker thread and what it leaves behind for the GUI thread.
struct OutputFollower::Job {
    audio::DeviceRequest request{};
    std::string wanted;                           // open: the output wanted ("" the default)
    std::unique_ptr<AudioDevice> closeFirst;      // open: a device closed before anything
    bool handedOver = false;                      // open: the hand-over is posted; closeFirst plays it out
    std::unique_ptr<AudioDevice> retiring;        // take-over: the device handed over from
    std::unique_ptr<AudioDevice> device;          // open: the new device; take-over: to start
    std::unique_ptr<audio::DeviceEvents> events;  // watch: to start watching; close: to end
    const AudioDevice* moving = nullptr;          // move: the playing device whose stream moves to `wanted`
    bool moved = false;                           // move: the server moved it
    std::vector<std::string> names;
    std::vector<std::string> serverNames;         // audit: the outputs the sound server has
    bool wantedWasListed = false;                 // open: the wanted output was listed before the attempt
    audio::OutputTiming timing;                   // open: the period and server latency to ask for
    std::optional<audio::PulseStreamLatency> serverLatency;  // measure: what the server reported
    void (*work)(Job&) = nullptr;

    // Worker. Closing the lost device first lets SDL start its audio afresh on the next open, which
    // is what reaches a sound server that has restarted since.
    static void open(Job& job) {
        if (job.handedOver) playOut(job, job.closeFirst.get());
        job.closeFirst.reset();
        const auto attempt = [&job](const std::string& name) {
            const int period = job.timing.periodFrames;
            for (const int frames : {period, std::max(period, kRetryBufferFrames)}) {
                try {
                    job.device = std::make_unique<AudioDevice>(*job.request.mixer, frames, name, job.request.generation,
                                                               true, frames == period ? job.timing.serverLatencyMs : 0);
                    return;
                } catch (const audio::AudioError&) {
                    // The next size, then the default, then a later attempt.
                }
            }
        };
        if (!job.wanted.empty()) {
            // Only an output that was there and still did not open counts as refusing; one that
            // appears while this runs is tried again by the next pass.
            const std::vector<std::string> before = AudioDevice::outputNames();
            job.wantedWasListed = std::find(before.begin(), before.end(), job.wanted) != before.end();
            attempt(job.wanted);
        }
        if (!job.device) attempt({});
        job.names = AudioDevice::outputNames();
    }

    // Worker. The old device plays out the fades of the hand-over before it closes; one that is
    // gone or stalled is not waited for long. Without a new device this only closes the old one.
    static void takeOver(Job& job) {
        if (job.device) playOut(job, job.retiring.get());
        job.retiring.reset();
        if (job.device) job.device->start();
    }

    static void playOut(const Job& job, const AudioDevice* old) {
        if (!old) return;
        const auto deadline = std::chrono::steady_clock::now() + kHandOverWait;
        while (!old->lost() && job.request.mixer->generation() < job.request.generation &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static void list(Job& job) { job.names = AudioDevice::outputNames(); }

    // Worker. `moving` is the playing device, which only jobs close.
    static void measure(Job& job) { job.serverLatency = job.moving->serverLatency(); }

    // Worker, first of all: SDL's events start on the thread that starts SDL's audio.
    static void watch(Job& job) { job.events->watch(); }

    // Worker, last of all.
    static void close(Job& job) {
        job.retiring.reset();
        job.events.reset();
    }

    // Worker. The device goes on playing throughout; only the server's routing changes.
    static void move(Job& job) { job.moved = job.moving->moveTo(job.wanted); }

    // Worker.
    static void audit(Job& job) {
        job.serverNames = audio::askPulseServer().outputs;
        job.names = AudioDevice::outputNames();
    }
};

OutputFollower::OutputFollower(audio::AudioEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine), worker_(std::make_unique<QThreadPool>()), fixedTiming_(timingFromEnvironment()) {
    if (fixedTiming_) timing_ = *fixedTiming_;
    // One thread, kept: jobs run in the order given and SDL's audio is only ever driven from it.
    worker_->setMaxThreadCount(1);
    worker_->setExpiryTimeout(-1);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &OutputFollower::reconcile);
    underrunCheck_.setInterval(kUnderrunCheckMs);
    connect(&underrunCheck_, &QTimer::timeout, this, &OutputFollower::checkUnderruns);
    audit_.setSingleShot(true);
    audit_.setInterval(kAuditAfterMs);
    connect(&audit_, &QTimer::timeout, this, &OutputFollower::audit);
    connect(&watcher_, &QFutureWatcher<void>::finished, this, [this] {
        if (stopped_ || !job_) return;
        const std::shared_ptr<Job> job = std::move(job_);
        (this->*std::exchange(done_, nullptr))(*job);
    });
}

OutputFollower::~OutputFollower() {
    shutdown();
    // A worker left behind keeps its pool: destroying it would wait for the worker.
    if (abandoned_) static_cast<void>(worker_.release());
}

void OutputFollower::start() {
    if (started_ || stopped_) return;
    started_ = true;
    auto job = std::make_shared<Job>();
    job->events = std::make_unique<audio::DeviceEvents>([this](audio::DeviceEvents::Kind kind, std::uint32_t) {
        const bool added = kind == audio::DeviceEvents::Kind::Added;
        QMetaObject::invokeMethod(this, [this, added] { onDeviceEvent(added); }, Qt::QueuedConnection);
    });
    job->work = &Job::watch;
    run(std::move(job), &OutputFollower::watching);
}

void OutputFollower::watching(Job& job) {
    events_ = std::move(job.events);
    reconcile();
}

bool OutputFollower::shutdown() {
    if (stopped_) return !abandoned_;
    stopped_ = true;
    retry_.stop();
    audit_.stop();
    underrunCheck_.stop();
    // The device and SDL's events end on the worker, after whatever it is doing now.
    auto last = std::make_shared<Job>();
    last->retiring = engine_.detachDevice();
    last->events = std::move(events_);
    if (last->events) last->events->stopWatching();
    // Still starting to watch: it stops, and ends with its job.
    if (job_ && job_->events) job_->events->stopWatching();
    worker_->start([last] { Job::close(*last); });
    if (!worker_->waitForDone(kQuitWaitMs)) {
        // Stuck inside SDL: the worker, its jobs and the devices they hold stay behind, and so must
        // the mixer they render (the owner keeps the engine, see abandoned()).
        abandoned_ = true;
        return false;
    }
    // A job cut short may still hold a device; it closes here, before the engine's mixer goes.
    job_.reset();
    return true;
}

void OutputFollower::choose(const QString& name) {
    if (name == chosen_) return;
    chosen_ = name;
    chosenRefused_ = false;
    absenceNoticed_ = false;
    // The list may be older than the choice; the switch follows once it has been read again.
    listWanted_ = true;
    emit changed();
    reconcile();
}

bool OutputFollower::chosenPresent() const { return chosen_.isEmpty() || devices_.contains(chosen_); }

std::optional<QString> OutputFollower::current() const {
    const AudioDevice* device = engine_.device();
    if (!device || device->lost()) return std::nullopt;
    return QString::fromStdString(device->name());
}

bool OutputFollower::hasOutput() const { return switching_ || current().has_value(); }

std::optional<OutputLatency> OutputFollower::latency() const {
    const AudioDevice* device = engine_.device();
    if (!device || device->lost()) return std::nullopt;
    OutputLatency latency;
    latency.bufferMs = 1000.0 * device->bufferFrames() / audio::kSampleRate;
    latency.programMs = programMs_;
    latency.onServer = device->movedOnServer();
    if (serverLatency_ && serverLatencyOf_ == device->generation()) {
        latency.serverBufferMs = serverLatency_->bufferMs;
        latency.sinkMs = serverLatency_->sinkMs;
        latency.bluetooth = serverLatency_->bluetooth;
    }
    return latency;
}

void OutputFollower::chooseLatency(audio::LatencyChoice choice) {
    if (choice == latencyChoice_) return;
    latencyChoice_ = choice;
    timing_ = fixedTiming_.value_or(audio::outputTiming(choice));
    emit changed();
    reconcile();
}

void OutputFollower::noteActivity() {
    if (!underrunCheck_.isActive() && started_ && !stopped_) underrunCheck_.start();
}

// Looks while sound plays; the mix asleep means nothing has played for a while, and the next
// voice starts the looking again.
void OutputFollower::checkUnderruns() {
    const AudioDevice* device = engine_.device();
    if (!device || device->lost() || engine_.outputAsleep()) {
        underrunCheck_.stop();
        return;
    }
    underrunLooks_.push_back(device->underruns());
    if (underrunLooks_.size() > kUnderrunWindow) underrunLooks_.erase(underrunLooks_.begin());
    const std::optional<audio::OutputTiming> longer = fixedTiming_ ? std::nullopt : audio::stepUp(timing_);
    if (underrunLooks_.back() - underrunLooks_.front() < kUnderrunsToStepUp || deviceTiming_ != timing_ || !longer)
        return;
    timing_ = *longer;
    emit changed();
    reconcile();
}

void OutputFollower::measureLatency(bool on) {
    measuring_ = on;
    engine_.enableMixDelayMeter(on);
    if (!on) programMs_.reset();
}

void OutputFollower::refreshLatency() {
    if (!measuring_ || stopped_) return;
    programMs_ = engine_.recentMixDelayMs();
    AudioDevice* device = engine_.device();
    if (job_ || !device || device->lost() || !device->movedOnServer()) {
        emit changed();
        return;
    }
    auto job = std::make_shared<Job>();
    job->moving = device;
    job->request.generation = device->generation();
    job->work = &Job::measure;
    run(std::move(job), &OutputFollower::measured);
}

void OutputFollower::measured(Job& job) {
    serverLatency_ = job.serverLatency;
    serverLatencyOf_ = job.request.generation;
    emit changed();
    reconcile();
}

void OutputFollower::refreshDevices() {
    listWanted_ = true;
    reconcile();
}

QString OutputFollower::desiredOutput() const {
    return !chosen_.isEmpty() && devices_.contains(chosen_) && !chosenRefused_ ? chosen_ : QString();
}

void OutputFollower::reconcile() {
    if (!started_ || stopped_ || job_) return;
    const AudioDevice* device = engine_.device();
    if (device && device->lost()) {
        openOutput(engine_.detachDevice());
        return;
    }
    if (!device) {
        // While no output opens, only the pause or a device that appears starts the next try.
        if (!retry_.isActive()) openOutput(nullptr);
        return;
    }
    if (deviceTiming_ != timing_) {
        // Another period: a new device takes over, on the same output.
        openOutput(nullptr);
        return;
    }
    const QString desired = desiredOutput();
    if (QString::fromStdString(device->name()) != desired) {
        if (!device->movedOnServer()) {
            openOutput(nullptr);
        } else if (desired.isEmpty() && !chosenPresent()) {
            // The chosen output went away and the server has already moved the stream to its
            // default; it moves it back when the output returns, and so does moveOutput.
            engine_.device()->playsOn({});
            settled();
        } else {
            moveOutput(desired);
        }
        return;
    }
    if (listWanted_) {
        listWanted_ = false;
        auto job = std::make_shared<Job>();
        job->work = &Job::list;
        run(std::move(job), &OutputFollower::listed);
    }
}

void OutputFollower::run(std::shared_ptr<Job> job, void (OutputFollower::*done)(Job&)) {
    job_ = job;
    done_ = done;
    watcher_.setFuture(QtConcurrent::run(worker_.get(), [job] { job->work(*job); }));
}

void OutputFollower::openOutput(std::unique_ptr<AudioDevice> closeFirst, bool handOverFirst) {
    auto job = std::make_shared<Job>();
    job->request = engine_.deviceRequest();
    job->wanted = chosenRefused_ ? std::string() : chosen_.toStdString();
    if (handOverFirst) {
        engine_.handOver(job->request.generation);
        job->handedOver = true;
    }
    job->closeFirst = std::move(closeFirst);
    job->timing = timing_;
    job->work = &Job::open;
    switching_ = true;
    run(std::move(job), &OutputFollower::opened);
}

void OutputFollower::moveOutput(const QString& name) {
    auto job = std::make_shared<Job>();
    job->moving = engine_.device();
    job->wanted = name.toStdString();
    job->work = &Job::move;
    run(std::move(job), &OutputFollower::moved);
}

void OutputFollower::moved(Job& job) {
    AudioDevice* device = engine_.device();
    if (device->lost()) {
        // The stream died meanwhile (the server went away): a failed move says nothing about the
        // output, and the device is opened again.
        reconcile();
        return;
    }
    if (job.moved) {
        device->playsOn(job.wanted);
        settled();
        return;
    }
    if (!job.wanted.empty()) {
        // Listed but not movable to: played on the default until a device appears.
        chosenRefused_ = true;
        reconcile();
        return;
    }
    // Not even the default takes it: a stream of its own there.
    openOutput(nullptr);
}

void OutputFollower::opened(Job& job) {
    setDevices(toQStringList(job.names));
    if (!job.device) {
        // Some outputs open only one device at a time: then the old one makes way first, which
        // leaves a gap of one open, but no key is lost (they wait in the mix for the new device).
        if (engine_.device() && !engine_.device()->lost()) {
            openOutput(engine_.detachDevice(), true);
            return;
        }
        failedToOpen();
        return;
    }
    const QString wanted = QString::fromStdString(job.wanted);
    if (!wanted.isEmpty() && job.device->name().empty() && job.wantedWasListed) chosenRefused_ = true;
    failedAttempts_ = 0;
    silenceNoticed_ = false;
    retry_.stop();

    const AudioDevice* playing = engine_.device();
    if (playing && !playing->lost() && playing->name() == job.device->name() && deviceTiming_ == job.timing) {
        // The chosen output refused and the fallback is where the sound already plays.
        auto close = std::make_shared<Job>();
        close->retiring = std::move(job.device);
        close->work = &Job::takeOver;
        run(std::move(close), &OutputFollower::closed);
        return;
    }
    if (!job.handedOver) engine_.handOver(job.request.generation);
    auto next = std::make_shared<Job>();
    next->request = job.request;
    next->retiring = engine_.detachDevice();
    next->device = std::move(job.device);
    next->timing = job.timing;
    next->work = &Job::takeOver;
    run(std::move(next), &OutputFollower::tookOver);
}

void OutputFollower::tookOver(Job& job) {
    if (job.device) {
        deviceTiming_ = job.timing;
        underrunLooks_ = {0};
    }
    engine_.attachDevice(std::move(job.device));
    switching_ = false;
    settled();
}

void OutputFollower::settled() {
    if (!chosen_.isEmpty() && !chosenPresent()) {
        audit_.start();
        if (!absenceNoticed_) {
            absenceNoticed_ = true;
            emit noticeRequested(tr("“%1” is not connected. Sounds play on the system default until it is back.")
                                     .arg(chosen_));
        }
    }
    emit changed();
    reconcile();
}

void OutputFollower::closed(Job&) {
    switching_ = false;
    emit changed();
    reconcile();
}

void OutputFollower::listed(Job& job) {
    setDevices(toQStringList(job.names));
    reconcile();
}

// SDL starts following a PulseAudio server's changes a moment after it has listed its outputs;
// an output that appears in between (a server that has just restarted brings its outputs up one
// after another) is never reported. So once SDL's audio has settled on the default in place of an
// absent choice, the server itself is asked; an output SDL missed makes SDL's audio start afresh,
// which lists it.
void OutputFollower::audit() {
    if (stopped_ || chosen_.isEmpty() || chosenPresent()) return;
    if (job_) {
        audit_.start();
        return;
    }
    auto job = std::make_shared<Job>();
    job->work = &Job::audit;
    run(std::move(job), &OutputFollower::audited);
}

void OutputFollower::audited(Job& job) {
    setDevices(toQStringList(job.names));
    const std::string chosen = chosen_.toStdString();
    const auto has = [&chosen](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), chosen) != names.end();
    };
    const AudioDevice* playing = engine_.device();
    if (has(job.serverNames) && !has(job.names) && playing && !playing->lost()) {
        openOutput(engine_.detachDevice(), true);
        return;
    }
    reconcile();
}

void OutputFollower::failedToOpen() {
    switching_ = false;
    ++failedAttempts_;
    const int growing = kFirstRetryMs << std::min(failedAttempts_ - 1, 4);
    retry_.start(failedAttempts_ > kPatientAfterAttempts ? kPatientRetryMs : std::min(growing, kRetryCapMs));
    if (failedAttempts_ >= kNoticeAfterAttempts && !silenceNoticed_) {
        silenceNoticed_ = true;
        emit noticeRequested(tr("No sound device could be opened. TockoTap keeps trying and plays again as soon as "
                                "one is connected."));
    }
    emit changed();
}

void OutputFollower::onDeviceEvent(bool added) {
    if (stopped_) return;
    // A device that is not open went away too: the chosen one may be gone without our stream
    // having died (the server moved it), which only the list shows.
    listWanted_ = true;
    if (added) {
        chosenRefused_ = false;
        // A device that appears ends the pause of a run without output.
        if (!engine_.device()) retry_.stop();
    }
    reconcile();
}

void OutputFollower::setDevices(const QStringList& names) {
    if (names == devices_) return;
    devices_ = names;
    if (chosenPresent()) absenceNoticed_ = false;
    emit changed();
}

}  // namespace tocko
