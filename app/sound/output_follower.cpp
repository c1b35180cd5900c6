#include "app/sound/output_follower.h"

#include "audio/audio_device.h"
#include "audio/device_events.h"
#include "audio/mixer.h"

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
    std::vector<std::string> names;
    void (*work)(Job&) = nullptr;

    // Worker. Closing the lost device first lets SDL start its audio afresh on the next open, which
    // is what reaches a sound server that has restarted since.
    static void open(Job& job) {
        if (job.handedOver) playOut(job, job.closeFirst.get());
        job.closeFirst.reset();
        const auto attempt = [&job](const std::string& name) {
            for (const int frames : {job.request.bufferFrames, kRetryBufferFrames}) {
                try {
                    job.device = std::make_unique<AudioDevice>(*job.request.mixer, frames, name,
                                                               job.request.generation, true);
                    return;
                } catch (const audio::AudioError&) {
                    // The next size, then the default, then a later attempt.
                }
            }
        };
        if (!job.wanted.empty()) attempt(job.wanted);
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
};

OutputFollower::OutputFollower(audio::AudioEngine& engine, QObject* parent) : QObject(parent), engine_(engine) {
    // One thread, kept: jobs run in the order given and SDL's audio is only ever driven from it.
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &OutputFollower::reconcile);
    connect(&watcher_, &QFutureWatcher<void>::finished, this, [this] {
        if (stopped_ || !job_) return;
        const std::shared_ptr<Job> job = std::move(job_);
        (this->*std::exchange(done_, nullptr))(*job);
    });
}

OutputFollower::~OutputFollower() { shutdown(); }

void OutputFollower::start() {
    if (started_ || stopped_) return;
    started_ = true;
    events_ = std::make_unique<audio::DeviceEvents>([this](audio::DeviceEvents::Kind kind, std::uint32_t) {
        const bool added = kind == audio::DeviceEvents::Kind::Added;
        QMetaObject::invokeMethod(this, [this, added] { onDeviceEvent(added); }, Qt::QueuedConnection);
    });
    reconcile();
}

void OutputFollower::shutdown() {
    if (stopped_) return;
    stopped_ = true;
    retry_.stop();
    events_.reset();
    worker_.waitForDone();
    // A job cut short may still hold a device; it closes here, before the engine's mixer goes.
    job_.reset();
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
    return OutputLatency{1000.0 * device->bufferFrames() / audio::kSampleRate, std::nullopt};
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
    if (QString::fromStdString(device->name()) != desiredOutput()) {
        openOutput(nullptr);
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
    watcher_.setFuture(QtConcurrent::run(&worker_, [job] { job->work(*job); }));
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
    job->work = &Job::open;
    switching_ = true;
    run(std::move(job), &OutputFollower::opened);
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
    if (!wanted.isEmpty() && job.device->name().empty() && devices_.contains(wanted)) chosenRefused_ = true;
    failedAttempts_ = 0;
    silenceNoticed_ = false;
    retry_.stop();

    const AudioDevice* playing = engine_.device();
    if (playing && !playing->lost() && playing->name() == job.device->name()) {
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
    next->work = &Job::takeOver;
    run(std::move(next), &OutputFollower::tookOver);
}

void OutputFollower::tookOver(Job& job) {
    engine_.attachDevice(std::move(job.device));
    switching_ = false;
    if (!chosen_.isEmpty() && !chosenPresent() && !absenceNoticed_) {
        absenceNoticed_ = true;
        emit noticeRequested(tr("“%1” is not connected. Sounds play on the system default until it is back.")
                                 .arg(chosen_));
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
    if (added) {
        chosenRefused_ = false;
        listWanted_ = true;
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
