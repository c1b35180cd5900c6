#include "app/home/tocko_home_state.h"

#include "app/home/home_profile_host.h"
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
      packs_(builtInPacks().begin(), builtInPacks().end()),
      updates_(new UpdateChecker(setup_.updateAddress, setup_.openUrl, this)),
      settingsLoad_(settingsLoaded_.future()),
      packsListing_(packsListed_.future()),
      profileHost_(std::make_unique<HomeProfileHost>(*this)) {
    connect(updates_, &UpdateChecker::changed, this, &TockoHomeState::changed);
    connect(updates_, &UpdateChecker::noticeRequested, this, &TockoHomeState::noticeRequested);
    connect(&saveTimer_, &SettingsSaveDebouncer::saveDue, this, [this] { persistSettings(); });
    connect(&pageController_, &PageController::pageChanged, this, [this](int page) {
        emit changed();
        if (page == PageController::kStudioPage) openStudio();
    });
}

TockoHomeState::~TockoHomeState() {
    if (dispatch_) WindowsWindow::setEventHandler({});
    if (!settingsLoad_.isFinished()) settingsLoaded_.finish();
    if (!packsListing_.isFinished()) packsListed_.finish();
}

void TockoHomeState::initState() {
    if (soundEngine_) return;
    onScreen_ = true;
    soundEngine_ = std::make_unique<TockoSoundEngine>(setup_.dataRoot, setup_.audioOutput);
    if (OutputFollower* output = soundEngine_->output()) {
        connect(output, &OutputFollower::changed, this, &TockoHomeState::changed);
        connect(output, &OutputFollower::noticeRequested, this, [this](const QString& text) {
            if (onScreen_) showNotice(text);
        });
    }
    settingsStore_ = std::make_unique<SecureSettingsStore>();
    packRepository_ = std::make_unique<LocalPackRepository>(setup_.packsFolder);

    dispatch_ = std::make_unique<HostEventDispatch>(
        *soundEngine_, HostEventDispatch::Owner{
                           .liveValues = [this] { return liveValues(); },
                           .updateEnabled = [this](bool enabled) { changeSettingsAndSave([enabled](TockoSettings& s) { s.enabled = enabled; }); },
                           .rebuild = [this] { emit changed(); },
                           .setVibration = [](double intensity) { WindowsWindow::pulseVibration(intensity); },
                           .quietChanged = [this](bool quiet) {
                               quiet_ = quiet;
                               emit changed();
                           },
                           .muteShortcutToggled = [this](bool enabled) {
                               changeSettingsAndSave([enabled](TockoSettings& s) { s.enabled = enabled; });
                               showNotice(enabled ? QStringLiteral("Sounds on") : QStringLiteral("Sounds off"));
                           },
                       });
    dispatch_->setHomeScreenShown(true);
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
    QFuture<void> loaded = settingsLoad_;
    co_await loaded;
    if (!self || !onScreen_) co_return;
    QFuture<void> listed = packsListing_;
    co_await listed;
    if (!self || !onScreen_) co_return;

    // Before the first preload starts the engine, so the first device opened is the chosen one.
    soundEngine_->chooseOutput(settings_.outputDevice);
    soundEngine_->chooseLatency(settings_.audioLatency);
    soundEngine_->configureTone(settings_.tuning.toneX, settings_.tuning.toneY);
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
        if (stored == packs_[kDefaultPackIndex]) co_return;
        bool loaded = true;
        try {
            auto fallback = soundEngine_->preloadPack(packs_[kDefaultPackIndex]);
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
    if (!self || !onScreen_ || !settings_.autoCheckUpdates) co_return;
    auto check = checkForUpdates(true);
    co_await std::move(check);
}

QCoro::Task<> TockoHomeState::dispose() {
    if (!onScreen_) co_return;
    QPointer<TockoHomeState> self(this);
    onScreen_ = false;
    updates_->leaveScreen();
    dispatch_->setHomeScreenShown(false);

    saveTimer_.cancel();
    auto write = persistSettings();
    WindowsWindow::setEventHandler({});
    unobserved(WindowsWindow::setVibration(0.0));
    auto shutdown = soundEngine_->dispose();
    // The page controller is a member: it goes with the home state itself.

    co_await std::move(write);
    co_await std::move(shutdown);
}

SoundPackPtr TockoHomeState::selectedPack() const {
    const int index = settings_.selected;
    return index >= 0 && index < packs_.size() ? packs_[index] : packs_[kDefaultPackIndex];
}

bool TockoHomeState::controllerConnected() const { return dispatch_ && dispatch_->controllerConnected(); }

bool TockoHomeState::checkingForUpdates() const { return updates_->checkingForUpdates(); }

const std::optional<QUrl>& TockoHomeState::downloadUrl() const { return updates_->downloadUrl(); }

void TockoHomeState::openStudio() { ProfileActions::openStudio(*profileHost_); }

void TockoHomeState::setImportInProgress(bool inProgress) {
    importInProgress_ = inProgress;
    emit changed();
}

int TockoHomeState::packPosition(const QString& id) const {
    const auto found =
        std::find_if(packs_.cbegin(), packs_.cend(), [&](const SoundPackPtr& pack) { return pack->id == id; });
    return found == packs_.cend() ? -1 : static_cast<int>(found - packs_.cbegin());
}

void TockoHomeState::appendPack(SoundPackPtr pack) {
    packs_.append(std::move(pack));
    emit changed();
}

bool TockoHomeState::replacePack(SoundPackPtr pack) {
    const int position = packPosition(pack->id);
    if (position < 0) return false;
    packs_[position] = std::move(pack);
    emit changed();
    return true;
}

bool TockoHomeState::removePack(const QString& id) {
    const int removed = packPosition(id);
    if (removed < 0) return false;
    packs_.removeAt(removed);
    // The selection moves down with its pack first, so that removing an earlier pack while the
    // last one is selected keeps that last one.
    int& selected = settings_.selected;
    if (removed < selected) --selected;
    else if (removed == selected) selected = kDefaultPackIndex;
    if (selected >= packs_.size()) selected = kDefaultPackIndex;
    // A loading mark stays on its pack, or goes with it.
    if (loadingPackIndex_ == removed) loadingPackIndex_.reset();
    else if (loadingPackIndex_ && *loadingPackIndex_ > removed) --*loadingPackIndex_;
    syncActiveProfile();
    emit changed();
    return true;
}

QCoro::Task<> TockoHomeState::restoreSettings() {
    QPointer<TockoHomeState> self(this);
    std::optional<SettingsDocument> document;
    try {
        auto read = settingsStore_->read();
        document = co_await std::move(read);
    } catch (...) {
        // Storage that cannot be read leaves the defaults.
    }
    if (!self) co_return;
    if (document && onScreen_) {
        settings_ = settingsFromDocument(*document, packs_);
        emit changed();
    }
    settingsLoaded_.finish();
}

QCoro::Task<> TockoHomeState::persistSettings() {
    QPointer<TockoHomeState> self(this);
    // No write may overtake the restore, or the stored document would be lost to the defaults.
    QFuture<void> loaded = settingsLoad_;
    co_await loaded;
    if (!self) co_return;
    rememberCurrentTuning();
    auto save = settingsStore_->save(settingsDocument(settings_, selectedPack()->id));
    try {
        co_await std::move(save);
    } catch (...) {
        // The next write stores the whole document again.
    }
}

void TockoHomeState::changeSettingsAndSave(const std::function<void(TockoSettings&)>& change) {
    change(settings_);
    emit changed();
    syncActiveProfile();
    saveTimer_.schedule();
}

void TockoHomeState::changeSettingsWithoutSaving(const std::function<void(TockoSettings&)>& change) {
    change(settings_);
    emit changed();
}

void TockoHomeState::rememberCurrentTuning() { tocko::rememberCurrentTuning(settings_, selectedPack()->id); }

TockoProfile TockoHomeState::profileSnapshot(const QString& id, const QString& name,
                                             std::optional<std::uint32_t> color) const {
    return tocko::profileSnapshot(settings_, *selectedPack(), id, name, color);
}

void TockoHomeState::syncActiveProfile() { tocko::syncActiveProfile(settings_, *selectedPack()); }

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

        QFuture<void> loaded = settingsLoad_;
        co_await loaded;
        if (!self) co_return;
        auto read = settingsStore_->read();
        const std::optional<SettingsDocument> document = co_await std::move(read);
        if (document) storedPackId = storedSelectedPackId(*document);
    } catch (...) {
        // Only the built-in packs are listed in this run.
        co_return;
    }
    if (!self || !onScreen_) co_return;

    packs_.append(custom);
    if (storedPackId) {
        // The start preloads it once the list is complete; no preview here.
        if (const int position = packPosition(*storedPackId); position >= 0) settings_.selected = position;
    }
    emit changed();
}

QCoro::Task<> TockoHomeState::syncWindowsState() {
    QPointer<TockoHomeState> self(this);
    try {
        auto ask = WindowsWindow::getStartOnStartup();
        const bool registered = co_await std::move(ask);
        if (!self) co_return;
        // The stored setting wins over whatever the registration says.
        if (registered != settings_.startOnStartup) {
            auto reRegister = WindowsWindow::setStartOnStartup(settings_.startOnStartup);
            co_await std::move(reRegister);
            if (!self) co_return;
        }
        auto capture = WindowsWindow::setGlobalInputEnabled(settings_.enabled);
        co_await std::move(capture);
        if (!self) co_return;
        auto mouse = WindowsWindow::setMouseHookEnabled(settings_.mouse);
        co_await std::move(mouse);
        if (!self) co_return;
        auto quiet = WindowsWindow::setQuietRules(settings_.quietWhileFullscreen, settings_.quietPrograms,
                                                  settings_.quietInPasswordFields);
        co_await std::move(quiet);
        if (!self) co_return;
        auto shortcut = WindowsWindow::setMuteShortcut(settings_.muteShortcut);
        co_await std::move(shortcut);
    } catch (const WindowChannelError&) {
        // The host refused one step: the rest is skipped and the start goes on.
    }
}

QCoro::Task<> TockoHomeState::selectSoundPack(int index) {
    if (index < 0 || index >= packs_.size()) co_return;
    QPointer<TockoHomeState> self(this);
    const int generation = ++selectionGeneration_;
    const auto latest = [&] { return self && onScreen_ && generation == selectionGeneration_; };

    const SoundPackPtr pack = packs_[index];
    loadingPackIndex_ = index;
    emit changed();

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
        emit changed();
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
    emit changed();
}

void TockoHomeState::adoptSelection(int position) {
    rememberCurrentTuning();
    const auto remembered = settings_.tuningProfiles.constFind(packs_[position]->id);
    const std::optional<TuningEntry> tuning =
        remembered != settings_.tuningProfiles.cend() ? std::optional(*remembered) : std::nullopt;
    changeSettingsAndSave([&](TockoSettings& s) {
        s.selected = position;
        if (tuning) applyTuning(s, *tuning);
    });
    soundEngine_->configureTone(settings_.tuning.toneX, settings_.tuning.toneY);
}

QCoro::Task<> TockoHomeState::playSelectedKeyStroke() {
    QPointer<TockoHomeState> self(this);
    const double rate = soundEngine_->variedPlaybackRate(settings_.tuning.pitchSpread());
    auto down = soundEngine_->playKey(true, Qt::Key_A, selectedPack(), rate, settings_.tuning.volume);
    co_await std::move(down);
    if (!self) co_return;

    std::uniform_int_distribution<int> extra(0, 40);
    auto gap = QCoro::sleepFor(std::chrono::milliseconds(65 + extra(random_)));
    co_await std::move(gap);
    if (!self) co_return;
    // The pack and volume of this moment: the user may have moved on during the gap.
    auto up = soundEngine_->playKey(false, Qt::Key_A, selectedPack(), rate, settings_.tuning.volume);
    co_await std::move(up);
}

void TockoHomeState::updateTone(double x, double y) {
    changeSettingsAndSave([x, y](TockoSettings& s) {
        s.tuning.toneX = x;
        s.tuning.toneY = y;
    });
    soundEngine_->configureTone(x, y);
}

void TockoHomeState::setEnabled(bool value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.enabled = value; });
    if (!value && soundEngine_) soundEngine_->fadeOutAll();
    unobserved(WindowsWindow::setGlobalInputEnabled(value));
}

void TockoHomeState::setMouseEnabled(bool value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.mouse = value; });
    unobserved(WindowsWindow::setMouseHookEnabled(value));
}

void TockoHomeState::setVibrationEnabled(bool value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.vibrationEnabled = value; });
    // Stops a pulse that is running.
    if (!value) unobserved(WindowsWindow::setVibration(0.0));
}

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

void TockoHomeState::setQuietWhileFullscreen(bool value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.quietWhileFullscreen = value; });
    sendQuietRules();
}

void TockoHomeState::setQuietInPasswordFields(bool value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.quietInPasswordFields = value; });
    sendQuietRules();
}

void TockoHomeState::addQuietProgram(const QString& program) {
    if (program.isEmpty() || settings_.quietPrograms.contains(program)) return;
    changeSettingsAndSave([&program](TockoSettings& s) { s.quietPrograms.append(program); });
    sendQuietRules();
}

void TockoHomeState::removeQuietProgram(const QString& program) {
    if (!settings_.quietPrograms.contains(program)) return;
    changeSettingsAndSave([&program](TockoSettings& s) { s.quietPrograms.removeAll(program); });
    sendQuietRules();
}

void TockoHomeState::setMuteShortcut(const QString& chord) {
    changeSettingsAndSave([&chord](TockoSettings& s) { s.muteShortcut = chord; });
    unobserved(WindowsWindow::setMuteShortcut(chord));
}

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

void TockoHomeState::sendQuietRules() {
    unobserved(WindowsWindow::setQuietRules(settings_.quietWhileFullscreen, settings_.quietPrograms,
                                            settings_.quietInPasswordFields));
}

template <class T>
void TockoHomeState::setField(T TockoSettings::*field, T value) {
    changeSettingsAndSave([field, value](TockoSettings& s) { s.*field = value; });
}

void TockoHomeState::setSpatial(bool value) {
    changeSettingsAndSave([value](TockoSettings& s) { s.tuning.spatial = value; });
}

void TockoHomeState::setOutputDevice(const QString& name) {
    changeSettingsAndSave([&name](TockoSettings& s) { s.outputDevice = name; });
    if (soundEngine_) soundEngine_->chooseOutput(name);
}

void TockoHomeState::setAudioLatency(audio::LatencyChoice choice) {
    changeSettingsAndSave([choice](TockoSettings& s) { s.audioLatency = choice; });
    if (soundEngine_) soundEngine_->chooseLatency(choice);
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

HostEventDispatch::LiveValues TockoHomeState::liveValues() const {
    return {
        .enabled = settings_.enabled,
        .mouse = settings_.mouse,
        .tuning = settings_.tuning,
        .mouseVolume = settings_.mouseVolume,
        .vibrationEnabled = settings_.vibrationEnabled,
        .vibration = settings_.vibration,
        .pack = selectedPack(),
    };
}

void TockoHomeState::showNotice(const QString& text) { emit noticeRequested(Notice(text)); }

}  // namespace tocko
