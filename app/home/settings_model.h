#pragma once
// The live settings and the pack list they select from, with the one way to change them. Every
// change lets the active profile follow, schedules the debounced write (or not, as asked) and
// says which aspects it touched, found by comparing the settings before and after; the sound
// engine, the host and the screens follow `changed` and nothing else. The restore at start and the
// writes (debounced, immediate and the last one at the end) are the model's too.

#include "app/home/aspects.h"
#include "app/profiles/profile_actions.h"
#include "app/settings/settings_document.h"
#include "app/settings/settings_save_debouncer.h"
#include "app/settings/settings_store.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>

#include <memory>
#include <optional>

namespace tocko {

// What differs between two sets of settings, by aspect.
Aspects aspectsBetween(const TockoSettings& before, const TockoSettings& after);

class SettingsModel : public QObject, public ProfileHost {
    Q_OBJECT
public:
    explicit SettingsModel(QObject* parent = nullptr);
    ~SettingsModel() override;

    // Creates the store and reads the document once; the settings keep their defaults until the
    // read has been applied. `onScreen` gates what arrives after the home screen has gone.
    QCoro::Task<> restore();
    // Completes once the stored settings have been applied or found unreadable; never fails.
    QFuture<void> loaded() const { return loaded_; }
    SecureSettingsStore* store() const { return store_.get(); }
    void setOnScreen(bool onScreen) { onScreen_ = onScreen; }

    // Writes the whole document now; waits for the restore first, so no write loses it.
    QCoro::Task<> persist();
    // The end: the pending debounced write is dropped, the document written now.
    QCoro::Task<> persistLast();
    void rememberCurrentTuning();

    const QList<SoundPackPtr>& packList() const { return packs_; }
    SoundPackPtr selectedPack() const;
    // The list position of the pack with this id; -1 when there is none.
    int packPosition(const QString& id) const;
    // Changes of the pack list, each one change with one `changed`.
    void appendPacks(const QList<SoundPackPtr>& packs, std::optional<QString> selectId = std::nullopt);
    bool replacePack(SoundPackPtr pack);
    // The removed pack's position, or -1 when there is none; the active profile follows.
    int removePack(const QString& id);

    TockoProfile profileSnapshot(const QString& id, const QString& name,
                                 std::optional<std::uint32_t> color = std::nullopt) const;
    void syncActiveProfile();

    // ProfileHost: the profile operations run on the model.
    const TockoSettings& settings() const override { return settings_; }
    std::span<const SoundPackPtr> packs() const override;
    void changeSettingsWithoutSaving(const Change& change) override;
    void changeSettingsAndSave(const Change& change) override;
    void persistSettings() override;
    void profileApplied() override { emit profileActivated(); }
    bool isOnScreen() const override { return onScreen_; }

signals:
    void changed(tocko::Aspects aspects);
    // A profile was made active: its pack's sounds are wanted now.
    void profileActivated();

private:
    // Applies the change, lets the active profile follow when asked, and announces what changed.
    Aspects apply(const Change& change, bool follow);

    TockoSettings settings_;
    QList<SoundPackPtr> packs_;
    bool onScreen_ = true;
    std::unique_ptr<SecureSettingsStore> store_;
    QPromise<void> loadedPromise_;
    QFuture<void> loaded_;
    SettingsSaveDebouncer saveTimer_;
};

}  // namespace tocko
