#pragma once
// The profile operations of the studio page: each asks its dialog, then changes the live settings
// through the home state. Dialogs and home state are interfaces, so every flow runs in tests.

#include "app/settings/settings_document.h"
#include "app/catalog/sound_pack.h"
#include "app/settings/tocko_profile.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace tocko {

// The dialogs of the profiles card. Each yields the user's answer, or nothing when dismissed.
class ProfileDialogs {
public:
    virtual ~ProfileDialogs() = default;
    // The name dialog ("New profile" / "Rename profile") with its initial text.
    virtual QCoro::Task<std::optional<QString>> askProfileName(QString title, QString initialText) = 0;
    // The colour dialog, starting with the profile's colour chosen.
    virtual QCoro::Task<std::optional<std::uint32_t>> askProfileColor(std::uint32_t current) = 0;
    // "Duplicate this profile?" / "Delete this profile?"; true only when confirmed.
    virtual QCoro::Task<bool> confirmDuplicate(TockoProfile profile) = 0;
    virtual QCoro::Task<bool> confirmDelete(TockoProfile profile) = 0;
};

// What the profile operations need of the home state.
class ProfileHost {
public:
    using Change = std::function<void(TockoSettings&)>;

    virtual ~ProfileHost() = default;
    virtual const TockoSettings& settings() const = 0;
    // The pack list: built-in packs, then custom packs; `settings().selected` indexes it.
    virtual std::span<const SoundPackPtr> packs() const = 0;
    // One state change and a rebuild; nothing is written.
    virtual void changeSettingsWithoutSaving(const Change& change) = 0;
    // The home state's changeSettingsAndSave: the change, the active profile following it, and the
    // debounced write.
    virtual void changeSettingsAndSave(const Change& change) = 0;
    // Writes the document now (persistSettings, not awaited).
    virtual void persistSettings() = 0;
    // After an activation: configure the engine's tone and preload the selected pack (neither
    // awaited).
    virtual void profileApplied() = 0;
    // False once the home screen has gone; a flow that waited on a dialog then stops.
    virtual bool isOnScreen() const = 0;
};

class ProfileActions {
public:
    ProfileActions(ProfileHost& host, ProfileDialogs& dialogs);

    // The studio page became current: the first time only, creates the active "My Profile" and
    // writes at once. It asks nothing, so the pager runs it without the studio's dialogs.
    static void openStudio(ProfileHost& host);
    void openStudio() { openStudio(host_); }
    // Asks for a name, appends a snapshot of the live set-up and makes it active.
    QCoro::Task<void> createProfile();
    // Asks for a name and replaces the profile's name.
    QCoro::Task<void> renameProfile(TockoProfile profile);
    // Asks for a colour, replaces the profile's colour, writes at once.
    QCoro::Task<void> changeProfileColor(TockoProfile profile);
    // Asks, appends a copy named "<name> Copy", and activates it.
    QCoro::Task<void> duplicateProfile(TockoProfile profile);
    // Asks, removes the profile (a fresh "My Profile" replaces the last one), activates the
    // active profile.
    QCoro::Task<void> deleteProfile(TockoProfile profile);
    // Applies the profile to the live settings, makes it active, writes at once.
    void activateProfile(const TockoProfile& profile);

private:
    const SoundPack& selectedPack() const;
    QString newId() const;

    ProfileHost& host_;
    ProfileDialogs& dialogs_;
};

}  // namespace tocko
