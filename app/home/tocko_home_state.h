#pragma once
// The single owner of everything that changes while the application runs: the live settings, the
// pack list and its selection, the profiles, the sound engine, the settings store and the pack
// repository. It loads all of it at start in a fixed order, keeps the engine and the host in step
// with the user's choices and writes the settings back. The screens read its fields, call its
// operations and refresh what `changed` names; it asks for transient notices with `noticeRequested`.
// The settings themselves are the settings model's; the sound and host followers act on its
// changes, so no setter here decides whom to tell.

#include "app/home/aspects.h"
#include "app/home/host_follower.h"
#include "app/home/page_controller.h"
#include "app/home/settings_model.h"
#include "app/home/sound_follower.h"
#include "app/packs/pack_repository.h"
#include "app/services/endpoints.h"
#include "app/services/notice.h"
#include "app/services/update_checker.h"
#include "app/settings/settings_document.h"
#include "app/sound/asset_root.h"
#include "app/sound/host_event_dispatch.h"
#include "app/sound/sound_engine.h"
#include "app/window/windows_window.h"
#include "channel/value.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace tocko {

// Where the parts the home state creates at start find their data.
struct TockoHomeSetup {
    QString dataRoot = assetDataRoot();
    TockoSoundEngine::Output audioOutput = TockoSoundEngine::Output::Device;
    QString packsFolder = LocalPackRepository::defaultPacksFolder();
    QString updateAddress = tockoUpdateUrl;
    // The desktop's URL launcher; the screens supply it.
    UpdateChecker::UrlOpener openUrl = [](const QUrl&) { return false; };
};

// The notice of a run without sound; reason is the audio engine's own sentence.
QString soundsOffNotice(QString reason);
// What the screen says when a pack's sounds cannot be loaded, with the reason when it is the pack's own.
QString packLoadNotice(const std::exception_ptr& error);

class TockoHomeState : public QObject {
    Q_OBJECT

public:
    using Setup = TockoHomeSetup;

    explicit TockoHomeState(Setup setup = {}, QObject* parent = nullptr);
    ~TockoHomeState() override;

    // Start: creates the engine, the store and the repository, installs the host-event handler,
    // restores the settings and loads the custom packs; once the settings are in, sets the tone,
    // brings the host in step, preloads the selected pack and runs the silent update check.
    void initState();
    // End: cancels the pending write and writes now, removes the host-event handler, stops the
    // vibration and shuts the engine down, started in that order; completes when the write and
    // the shutdown have finished. Nothing is changed or shown afterwards.
    QCoro::Task<> dispose();
    bool onScreen() const { return onScreen_; }

    // Fields the screens read.
    const QList<SoundPackPtr>& packs() const { return model_.packList(); }
    // The list position of the pack with this id; -1 when there is none.
    int packPosition(const QString& id) const { return model_.packPosition(id); }
    int selectedIndex() const { return model_.settings().selected; }
    SoundPackPtr selectedPack() const { return model_.selectedPack(); }
    const TockoSettings& settings() const { return model_.settings(); }
    SettingsModel& model() { return model_; }
    bool controllerConnected() const;
    std::optional<int> loadingPackIndex() const { return loadingPackIndex_; }
    int selectionGeneration() const { return selectionGeneration_; }
    bool checkingForUpdates() const;
    const std::optional<QUrl>& downloadUrl() const;
    // The pager's controller owns the current section: its arrival at a page makes that section
    // current (with a `changed`), and the first arrival at the studio creates the first profile.
    int currentSection() const { return pageController_.page(); }
    PageController& pageController() { return pageController_; }
    void goToPage(int section) { pageController_.goToPage(section); }
    void openStudio();
    bool importInProgress() const { return importInProgress_; }
    void setImportInProgress(bool inProgress);

    // The studio's changes to the pack list, each one state change with one `changed`. An
    // imported pack goes to the end (its selection follows through selectSoundPack).
    void appendPack(SoundPackPtr pack);
    // Puts an edited record in place of the first pack with its id; false when there is none.
    bool replacePack(SoundPackPtr pack);
    // Removes the first pack with this id. When the selected pack went, or the selection would lie
    // past the end, the default pack is selected; when an earlier pack went, the same pack stays
    // selected. The active profile follows. False when there is none.
    bool removePack(const QString& id);
    // A notice for 4 s in the message bar.
    void showNotice(const QString& text);

    // The parts created at start (null before initState).
    TockoSoundEngine* soundEngine() const { return soundEngine_.get(); }
    const HostEventDispatch* hostEvents() const { return dispatch_.get(); }
    SecureSettingsStore* settingsStore() const { return model_.store(); }
    const LocalPackRepository* packRepository() const { return packRepository_.get(); }
    // Completes once the stored settings have been applied or found unreadable; never fails.
    QFuture<void> settingsLoad() const { return model_.loaded(); }

    // Settings: every change goes through changeSettingsAndSave, which lets the active profile follow
    // and writes the whole document 250 ms after the last change.
    QCoro::Task<> restoreSettings() { return model_.restore(); }
    QCoro::Task<> persistSettings() { return model_.persist(); }
    void changeSettingsAndSave(const SettingsModel::Change& change) { model_.changeSettingsAndSave(change); }
    void rememberCurrentTuning() { model_.rememberCurrentTuning(); }
    // Makes the pack at `position`, whose sounds are loaded, the stored selection with its tuning.
    void adoptSelection(int position);

    // One state change and a rebuild, without a write.
    void changeSettingsWithoutSaving(const SettingsModel::Change& change) { model_.changeSettingsWithoutSaving(change); }

    // Profiles: the active one follows every change once the studio has been opened. The studio
    // page runs the profile operations (ProfileActions) on this host with its dialogs.
    TockoProfile profileSnapshot(const QString& id, const QString& name,
                                 std::optional<std::uint32_t> color = std::nullopt) const {
        return model_.profileSnapshot(id, name, color);
    }
    void syncActiveProfile() { model_.syncActiveProfile(); }
    ProfileHost& profileHost() { return model_; }

    QCoro::Task<> loadCustomPacks();
    // Once after the settings are in; the first channel error ends it silently.
    QCoro::Task<> syncWindowsState();

    // Selects a pack with its remembered tuning, preloads it and plays a preview keystroke. Of
    // overlapping selections only the latest previews, reports a failure and clears the mark.
    QCoro::Task<> selectSoundPack(int index);
    // Key A down, 65 to 105 ms, key A up, both at one rate.
    QCoro::Task<> playSelectedKeyStroke();

    void updateTone(double x, double y);
    void setEnabled(bool value);
    void setMouseEnabled(bool value);
    void setVibrationEnabled(bool value);
    // Changes the setting only once the host has confirmed; a refusal shows a notice.
    QCoro::Task<> setStartOnStartup(bool value);
    void setSpatial(bool value);
    // An output's name as the sound engine lists it, or empty for the system default; kept and
    // stored also while that output is absent.
    void setOutputDevice(const QString& name);
    void setAudioLatency(audio::LatencyChoice choice);
    void setVariation(bool value);
    void setPitchVariationEnabled(bool value);
    void setAutoCheckUpdates(bool value);
    void setVolume(double value);
    void setMouseVolume(double value);
    void setVibration(double value);
    void setPitchVariation(double value);

    // The quiet rules and the mute shortcut: stored, then sent to the host, which applies them.
    void setQuietWhileFullscreen(bool value);
    void setQuietInPasswordFields(bool value);
    void addQuietProgram(const QString& program);
    void removeQuietProgram(const QString& program);
    // "Ctrl+Alt+M" and the like; empty switches the shortcut off.
    void setMuteShortcut(const QString& chord);
    // While the Settings field records a new chord, the current one does nothing. Not stored.
    void pauseMuteShortcut(bool paused);
    // The programs that have windows now, for the program rule; empty when the host cannot say.
    QCoro::Task<QList<WindowProgram>> programsWithWindows();
    // A quiet rule holds now (the host says so); not stored.
    bool quiet() const { return quiet_; }

    QCoro::Task<> checkForUpdates(bool silent = false);
    static bool isNewerVersion(const QString& version);
    QCoro::Task<> handleUpdateAction();

    // The receiver of host events. Returns why a key or mouse event was malformed, if it was.
    std::optional<std::string> handleWindowsEvent(const channel::MethodCall& call);

signals:
    // Displayed fields of these aspects changed: the screens showing them refresh.
    void changed(tocko::Aspects aspects);
    void noticeRequested(const tocko::Notice& notice);

private:
    // A plain setter: one field through changeSettingsAndSave.
    template <class T>
    void setField(T TockoSettings::*field, T value);
    QCoro::Task<> runAfterLoad();
    QCoro::Task<> listCustomPacks();
    void settingsChanged(Aspects aspects);
    // The tray or the mute shortcut switched the host's capture: the setting follows.
    void takeHostSwitch(bool enabled);

    Setup setup_;
    bool onScreen_ = false;
    SettingsModel model_;
    std::optional<int> loadingPackIndex_;
    int selectionGeneration_ = 0;
    bool importInProgress_ = false;
    bool quiet_ = false;
    std::mt19937 random_{std::random_device{}()};

    std::unique_ptr<TockoSoundEngine> soundEngine_;
    std::unique_ptr<LocalPackRepository> packRepository_;
    std::unique_ptr<HostEventDispatch> dispatch_;
    std::unique_ptr<SoundFollower> soundFollower_;
    HostFollower hostFollower_{model_};
    UpdateChecker* updates_;
    // Finished once the custom packs are listed (or could not be), so the start preloads the
    // stored pack only when it is known which pack that is.
    QPromise<void> packsListed_;
    QFuture<void> packsListing_;
    PageController pageController_;
};

}  // namespace tocko
