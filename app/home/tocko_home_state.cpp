#include "app/home/tocko_home_state.h"

#include "app/home/startup_memory.h"
#include "app/services/update_document.h"
#include "app/profiles/profile_operations.h"
#include "app/window/windows_window.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <stdexcept>
#include <utility>

// Coroutines are started into a named task and then awaited, never inside one co_await
// expression: GCC 12 destroys the temporaries of such an expression twice.

namespace tocko {
namespace {

// For host calls whose answer nobody waits for: a failure is not observed.
QCoro::Task<> unobserved(QCoro::Task<> call) {
    try {
        co_await std::move(call);
    } catch (...) {
    }
}

}  // namespace

QString soundsOffNotice(QString reason) {
    reason = reason.trimmed();
    if (reason.isEmpty()) reason = QStringLiteral("The audio output could not be started");
    if (!reason.endsWith(QLatin1Char('.'))) reason += QLatin1Char('.');
    return QStringLiteral("Sounds are off for this run. %1 Connect or enable a sound device, then start TockoTap again.")
        .arg(reason);
}

QString packLoadNotice(const std::exception_ptr& error) {
    const QString notice = QStringLiteral("Could not load this sound pack.");
    try {
        std::rethrow_exception(error);
    } catch (const PackSoundsTooLongError& refused) {
        return notice + u' ' + QString::fromUtf8(refused.what());
    } catch (...) {
        return notice;
    }
}

TockoHomeState::TockoHomeState(Setup setup, QObject* parent)
    : QObject(parent),
      setup_(std::move(setup)),
      updates_(new UpdateChecker(setup_.updateAddress, setup_.openUrl, this)),
      packsListing_(packsListed_.future()) {
    connect(&model_, &SettingsModel::changed, this, &TockoHomeState::settingsChanged);
    connect(&model_, &SettingsModel::profileActivated, this, [this] {
        if (soundFollower_) soundFollower_->preloadSelected();
    });
    connect(updates_, &UpdateChecker::changed, this, [this] { emit changed(Aspect::Updates); });
    connect(updates_, &UpdateChecker::noticeRequested, this, &TockoHomeState::noticeRequested);
    connect(&pageController_, &PageController::pageChanged, this, [this](int page) {
        emit changed(Aspect::Section);
        if (page == PageController::kStudioPage) openStudio();
    });
}

TockoHomeState::~TockoHomeState() {
    if (dispatch_) WindowsWindow::setEventHandler({});
    if (!packsListing_.isFinished()) packsListed_.finish();
}

template <class T>
void TockoHomeState::setField(T TockoSettings::*field, T value) {
    changeSettingsAndSave([field, value](TockoSettings& s) { s.*field = value; });
}

void TockoHomeState::settingsChanged(Aspects aspects) {
    if (soundFollower_) soundFollower_->follow(aspects);
    hostFollower_.follow(aspects);
    emit changed(aspects);
}

void TockoHomeState::initState() {
    if (soundEngine_) return;
    onScreen_ = true;
    model_.setOnScreen(true);
    soundEngine_ = std::make_unique<TockoSoundEngine>(setup_.dataRoot, setup_.audioOutput);
    if (OutputFollower* output = soundEngine_->output()) {
        connect(output, &OutputFollower::changed, this, [this] { emit changed(Aspect::Output); });
        connect(output, &OutputFollower::noticeRequested, this, [this](const QString& text) {
            if (onScreen_) showNotice(text);
        });
    }
    packRepository_ = std::make_unique<LocalPackRepository>(setup_.packsFolder);

    dispatch_ = std::make_unique<HostEventDispatch>(
        *soundEngine_, HostEventDispatch::Owner{
                           .updateEnabled = [this](bool enabled) { takeHostSwitch(enabled); },
                           .rebuild = [this] { emit changed(Aspect::Controller); },
                           .setVibration = [](double intensity) { WindowsWindow::pulseVibration(intensity); },
                           .quietChanged = [this](bool quiet) {
                               quiet_ = quiet;
                               emit changed(Aspect::Quiet);
                           },
                           .muteShortcutToggled = [this](bool enabled) {
                               takeHostSwitch(enabled);
                               showNotice(enabled ? QStringLiteral("Sounds on") : QStringLiteral("Sounds off"));
                           },
                       });
    dispatch_->setHomeScreenShown(true);
    soundFollower_ = std::make_unique<SoundFollower>(model_, *soundEngine_, *dispatch_);
    // Key events may arrive from now on; until the restore has run they meet the defaults.
    WindowsWindow::setEventHandler(
        [this](const channel::MethodCall& call) {
            if (const auto malformed = handleWindowsEvent(call)) throw std::invalid_argument(*malformed);
        },
        [this](const channel::KeyEvent& event) {
            if (dispatch_) dispatch_->handleKeyEvent(event);
        });

    restoreSettings();
    loadCustomPacks();
    runAfterLoad();
}

QCoro::Task<> TockoHomeState::runAfterLoad() {
    QPointer<TockoHomeState> self(this);
    QFuture<void> loaded = model_.loaded();
    co_await loaded;
    if (!self || !onScreen_) co_return;
    QFuture<void> listed = packsListing_;
    co_await listed;
    if (!self || !onScreen_) co_return;

    // Before the first preload starts the engine, so the first device opened is the chosen one.
    soundFollower_->bringInStep();
    auto sync = syncWindowsState();
    co_await std::move(sync);
    if (!self || !onScreen_) co_return;

    const SoundPackPtr stored = selectedPack();
    std::optional<QString> failure;
    try {
        auto preload = soundEngine_->preloadPack(stored);
        co_await std::move(preload);
    } catch (...) {
        failure = packLoadNotice(std::current_exception());
    }
    if (!self || !onScreen_) co_return;
    if (failure) {
        // The stored pack no longer loads (its files changed, or an older version stored a pack it
        // could not hold): said once, and the default pack takes its place, so the next start does
        // not meet it again.
        if (selectedPack() != stored) co_return;
        showNotice(*failure);
        if (stored == packs()[kDefaultPackIndex]) co_return;
        bool loaded = true;
        try {
            auto fallback = soundEngine_->preloadPack(packs()[kDefaultPackIndex]);
            co_await std::move(fallback);
        } catch (...) {
            loaded = false;
        }
        if (!self || !onScreen_ || !loaded || selectedPack() != stored) co_return;
        adoptSelection(kDefaultPackIndex);
    }
    // The preload is the first use of the audio engine: a run whose engine could not start says
    // so once. (A missing output is the output follower's to report; it keeps looking.)
    if (soundEngine_->failed()) showNotice(soundsOffNotice(soundEngine_->failureReason()));
    giveBackStartupMemory();
    if (!self || !onScreen_ || !settings().autoCheckUpdates) co_return;
    auto check = checkForUpdates(true);
    co_await std::move(check);
}

QCoro::Task<> TockoHomeState::dispose() {
    if (!onScreen_) co_return;
    QPointer<TockoHomeState> self(this);
    onScreen_ = false;
    model_.setOnScreen(false);
    updates_->leaveScreen();
    dispatch_->setHomeScreenShown(false);

    auto write = model_.persistLast();
    WindowsWindow::setEventHandler({});
    unobserved(WindowsWindow::setVibration(0.0));
    auto shutdown = soundEngine_->dispose();
    // The page controller is a member: it goes with the home state itself.

    co_await std::move(write);
    co_await std::move(shutdown);
}

bool TockoHomeState::controllerConnected() const { return dispatch_ && dispatch_->controllerConnected(); }

bool TockoHomeState::checkingForUpdates() const { return updates_->checkingForUpdates(); }

const std::optional<QUrl>& TockoHomeState::downloadUrl() const { return updates_->downloadUrl(); }

void TockoHomeState::openStudio() { ProfileActions::openStudio(model_); }

void TockoHomeState::setImportInProgress(bool inProgress) {
    importInProgress_ = inProgress;
    emit changed(Aspect::Import);
}

void TockoHomeState::appendPack(SoundPackPtr pack) { model_.appendPacks({std::move(pack)}); }

bool TockoHomeState::replacePack(SoundPackPtr pack) { return model_.replacePack(std::move(pack)); }

bool TockoHomeState::removePack(const QString& id) {
    const int removed = packPosition(id);
    if (removed < 0) return false;
    // A loading mark stays on its pack, or goes with it; it is in place for the one change below.
    if (loadingPackIndex_ == removed) loadingPackIndex_.reset();
    else if (loadingPackIndex_ && *loadingPackIndex_ > removed) --*loadingPackIndex_;
    model_.removePack(id);
    return true;
}

QCoro::Task<> TockoHomeState::loadCustomPacks() {
    QPointer<TockoHomeState> self(this);
    auto listing = listCustomPacks();
    co_await std::move(listing);
    if (self) packsListed_.finish();
}

QCoro::Task<> TockoHomeState::listCustomPacks() {
    QPointer<TockoHomeState> self(this);
    QList<SoundPackPtr> custom;
    std::optional<QString> storedPackId;
    try {
        // The repository reads the disk; a copy of it works on a worker thread.
        QFuture<QList<SoundPackPtr>> listing =
            QtConcurrent::run([repository = *packRepository_] { return repository.load(); });
        custom = co_await listing;
        if (!self || !onScreen_ || custom.isEmpty()) co_return;

        QFuture<void> loaded = model_.loaded();
        co_await loaded;
        if (!self) co_return;
        auto read = model_.store()->read();
        const std::optional<SettingsDocument> document = co_await std::move(read);
        if (document) storedPackId = storedSelectedPackId(*document);
    } catch (...) {
        // Only the built-in packs are listed in this run.
        co_return;
    }
    if (!self || !onScreen_) co_return;

    // The start preloads the stored pack once the list is complete; no preview here.
    model_.appendPacks(custom, storedPackId);
}

QCoro::Task<> TockoHomeState::syncWindowsState() { return hostFollower_.bringInStep(); }

QCoro::Task<> TockoHomeState::selectSoundPack(int index) {
    if (index < 0 || index >= packs().size()) co_return;
    QPointer<TockoHomeState> self(this);
    const int generation = ++selectionGeneration_;
    const auto latest = [&] { return self && onScreen_ && generation == selectionGeneration_; };

    const SoundPackPtr pack = packs()[index];
    loadingPackIndex_ = index;
    emit changed(Aspect::Pack);

    // The pack becomes the selection, and is stored, only once its sounds are loaded: a pack that
    // cannot be loaded must not be what the next start opens with.
    std::optional<QString> failure;
    try {
        auto preload = soundEngine_->preloadPack(pack);
        co_await std::move(preload);
    } catch (...) {
        failure = packLoadNotice(std::current_exception());
    }
    if (!latest()) co_return;
    const int position = packPosition(pack->id);
    if (failure || position < 0) {
        if (failure) showNotice(*failure);
        loadingPackIndex_.reset();
        emit changed(Aspect::Pack);
        co_return;
    }

    adoptSelection(position);
    try {
        auto preview = playSelectedKeyStroke();
        co_await std::move(preview);
    } catch (...) {
        // The preview is a courtesy; the pack is selected whether it sounded or not.
    }
    if (!latest()) co_return;
    loadingPackIndex_.reset();
    emit changed(Aspect::Pack);
}

void TockoHomeState::adoptSelection(int position) {
    rememberCurrentTuning();
    const auto remembered = settings().tuningProfiles.constFind(packs()[position]->id);
    const std::optional<TuningEntry> tuning =
        remembered != settings().tuningProfiles.cend() ? std::optional(*remembered) : std::nullopt;
    // The tone reaches the engine through the sound follower.
    changeSettingsAndSave([&](TockoSettings& s) {
        s.selected = position;
        if (tuning) applyTuning(s, *tuning);
    });
}

QCoro::Task<> TockoHomeState::playSelectedKeyStroke() {
    QPointer<TockoHomeState> self(this);
    const double rate = soundEngine_->variedPlaybackRate(settings().tuning.pitchSpread());
    auto down = soundEngine_->playKey(true, Qt::Key_A, selectedPack(), rate, settings().tuning.volume);
    co_await std::move(down);
    if (!self) co_return;

    std::uniform_int_distribution<int> extra(0, 40);
    auto gap = QCoro::sleepFor(std::chrono::milliseconds(65 + extra(random_)));
    co_await std::move(gap);
    if (!self) co_return;
    // The pack and volume of this moment: the user may have moved on during the gap.
    auto up = soundEngine_->playKey(false, Qt::Key_A, selectedPack(), rate, settings().tuning.volume);
    co_await std::move(up);
}

void TockoHomeState::updateTone(double x, double y) {
    changeSettingsAndSave([x, y](TockoSettings& s) {
        s.tuning.toneX = x;
        s.tuning.toneY = y;
    });
}

void TockoHomeState::setEnabled(bool value) { setField(&TockoSettings::enabled, value); }

void TockoHomeState::takeHostSwitch(bool enabled) {
    // The host has switched its capture already; only the setting follows.
    if (enabled == settings().enabled) return;
    hostFollower_.appliedByHost(Aspect::Capture);
    setField(&TockoSettings::enabled, enabled);
}

void TockoHomeState::setMouseEnabled(bool value) { setField(&TockoSettings::mouse, value); }

void TockoHomeState::setVibrationEnabled(bool value) { setField(&TockoSettings::vibrationEnabled, value); }

QCoro::Task<> TockoHomeState::setStartOnStartup(bool value) {
    QPointer<TockoHomeState> self(this);
    try {
        auto call = WindowsWindow::setStartOnStartup(value);
        co_await std::move(call);
    } catch (const WindowChannelError&) {
        if (self && onScreen_) showNotice(QStringLiteral("Startup setting is unavailable."));
        co_return;
    }
    if (!self || !onScreen_) co_return;
    changeSettingsAndSave([value](TockoSettings& s) { s.startOnStartup = value; });
}

void TockoHomeState::setQuietWhileFullscreen(bool value) { setField(&TockoSettings::quietWhileFullscreen, value); }

void TockoHomeState::setQuietInPasswordFields(bool value) { setField(&TockoSettings::quietInPasswordFields, value); }

void TockoHomeState::addQuietProgram(const QString& program) {
    if (program.isEmpty() || settings().quietPrograms.contains(program)) return;
    changeSettingsAndSave([&program](TockoSettings& s) { s.quietPrograms.append(program); });
}

void TockoHomeState::removeQuietProgram(const QString& program) {
    changeSettingsAndSave([&program](TockoSettings& s) { s.quietPrograms.removeAll(program); });
}

void TockoHomeState::setMuteShortcut(const QString& chord) { setField(&TockoSettings::muteShortcut, chord); }

void TockoHomeState::pauseMuteShortcut(bool paused) {
    unobserved(WindowsWindow::pauseMuteShortcut(paused));
}

QCoro::Task<QList<WindowProgram>> TockoHomeState::programsWithWindows() {
    try {
        auto listing = WindowsWindow::listWindowPrograms();
        co_return co_await std::move(listing);
    } catch (const std::exception&) {
        // An older or absent host: the menu says there is nothing to pick.
        co_return QList<WindowProgram>{};
    }
}

void TockoHomeState::setSpatial(bool value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.tuning.spatial = value; });
}

void TockoHomeState::setOutputDevice(const QString& name) { setField(&TockoSettings::outputDevice, name); }

void TockoHomeState::setAudioLatency(audio::LatencyChoice choice) {
    changeSettingsAndSave([choice](TockoSettings& s) { s.audioLatency = choice; });
}

void TockoHomeState::setVariation(bool value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.tuning.variation = value; });
}

void TockoHomeState::setPitchVariationEnabled(bool value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.tuning.pitchVariationEnabled = value; });
}

void TockoHomeState::setAutoCheckUpdates(bool value) { setField(&TockoSettings::autoCheckUpdates, value); }

void TockoHomeState::setVolume(double value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.tuning.volume = value; });
}

void TockoHomeState::setMouseVolume(double value) { setField(&TockoSettings::mouseVolume, value); }

void TockoHomeState::setVibration(double value) { setField(&TockoSettings::vibration, value); }

void TockoHomeState::setPitchVariation(double value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.tuning.pitchVariation = value; });
}

QCoro::Task<> TockoHomeState::checkForUpdates(bool silent) { return updates_->checkForUpdates(silent); }

bool TockoHomeState::isNewerVersion(const QString& version) { return tocko::isNewerVersion(version); }

QCoro::Task<> TockoHomeState::handleUpdateAction() { return updates_->handleUpdateAction(); }

std::optional<std::string> TockoHomeState::handleWindowsEvent(const channel::MethodCall& call) {
    if (!dispatch_) return std::nullopt;
    return dispatch_->handleWindowsEvent(call);
}

void TockoHomeState::showNotice(const QString& text) { emit noticeRequested(Notice(text)); }

}  // namespace tocko
