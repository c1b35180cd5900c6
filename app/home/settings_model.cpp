#include "app/home/settings_model.h"

#include "app/profiles/profile_operations.h"

#include <QCoroFuture>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace tocko {
namespace {

// What the profile list shows of each profile. Its sound follows the live tuning, whose own
// aspects say so.
bool sameFaces(const QList<TockoProfile>& a, const QList<TockoProfile>& b) {
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const TockoProfile& x, const TockoProfile& y) {
        return x.id == y.id && x.name == y.name && x.packId == y.packId && x.color == y.color;
    });
}

}  // namespace

Aspects aspectsBetween(const TockoSettings& before, const TockoSettings& after) {
    const SoundTuning& was = before.tuning;
    const SoundTuning& is = after.tuning;
    Aspects aspects;
    const auto mark = [&aspects](bool differs, Aspect aspect) {
        if (differs) aspects |= aspect;
    };
    mark(before.selected != after.selected, Aspect::Pack);
    mark(was.volume != is.volume, Aspect::Volume);
    mark(was.toneX != is.toneX || was.toneY != is.toneY, Aspect::Tone);
    mark(was.spatial != is.spatial || was.variation != is.variation || was.pitchVariation != is.pitchVariation ||
             was.pitchVariationEnabled != is.pitchVariationEnabled || before.mouseVolume != after.mouseVolume,
         Aspect::Feel);
    mark(before.enabled != after.enabled, Aspect::Capture);
    mark(before.mouse != after.mouse, Aspect::Mouse);
    mark(before.vibrationEnabled != after.vibrationEnabled || before.vibration != after.vibration, Aspect::Vibration);
    mark(before.outputDevice != after.outputDevice || before.audioLatency != after.audioLatency, Aspect::Output);
    mark(before.quietWhileFullscreen != after.quietWhileFullscreen || before.quietPrograms != after.quietPrograms ||
             before.quietInPasswordFields != after.quietInPasswordFields,
         Aspect::Quiet);
    mark(before.muteShortcut != after.muteShortcut, Aspect::Shortcut);
    mark(before.startOnStartup != after.startOnStartup, Aspect::Startup);
    mark(before.autoCheckUpdates != after.autoCheckUpdates, Aspect::Updates);
    mark(!sameFaces(before.profiles, after.profiles) || before.activeProfileId != after.activeProfileId ||
             before.studioInitialized != after.studioInitialized,
         Aspect::Profiles);
    return aspects;
}

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent), packs_(builtInPacks().begin(), builtInPacks().end()), loaded_(loadedPromise_.future()) {
    connect(&saveTimer_, &SettingsSaveDebouncer::saveDue, this, [this] { persist(); });
}

SettingsModel::~SettingsModel() {
    if (!loaded_.isFinished()) loadedPromise_.finish();
}

QCoro::Task<> SettingsModel::restore() {
    QPointer<SettingsModel> self(this);
    if (!store_) store_ = std::make_unique<SecureSettingsStore>();
    std::optional<SettingsDocument> document;
    try {
        auto read = store_->read();
        document = co_await std::move(read);
    } catch (...) {
        // Storage that cannot be read leaves the defaults.
    }
    if (!self) co_return;
    if (document && onScreen_) {
        const TockoSettings before = settings_;
        settings_ = settingsFromDocument(*document, packs_);
        emit changed(aspectsBetween(before, settings_));
    }
    loadedPromise_.finish();
}

QCoro::Task<> SettingsModel::persist() {
    QPointer<SettingsModel> self(this);
    // No write may overtake the restore, or the stored document would be lost to the defaults.
    QFuture<void> loaded = loaded_;
    co_await loaded;
    if (!self || !store_) co_return;
    rememberCurrentTuning();
    auto save = store_->save(settingsDocument(settings_, selectedPack()->id));
    try {
        co_await std::move(save);
    } catch (...) {
        // The next write stores the whole document again.
    }
}

QCoro::Task<> SettingsModel::persistLast() {
    saveTimer_.cancel();
    return persist();
}

void SettingsModel::persistSettings() { persist(); }

void SettingsModel::rememberCurrentTuning() { tocko::rememberCurrentTuning(settings_, selectedPack()->id); }

SoundPackPtr SettingsModel::selectedPack() const {
    const int index = settings_.selected;
    return index >= 0 && index < packs_.size() ? packs_[index] : packs_[kDefaultPackIndex];
}

int SettingsModel::packPosition(const QString& id) const {
    const auto found =
        std::find_if(packs_.cbegin(), packs_.cend(), [&](const SoundPackPtr& pack) { return pack->id == id; });
    return found == packs_.cend() ? -1 : static_cast<int>(found - packs_.cbegin());
}

std::span<const SoundPackPtr> SettingsModel::packs() const {
    return {packs_.constData(), static_cast<std::size_t>(packs_.size())};
}

void SettingsModel::appendPacks(const QList<SoundPackPtr>& packs, std::optional<QString> selectId) {
    packs_.append(packs);
    if (selectId) {
        if (const int position = packPosition(*selectId); position >= 0) settings_.selected = position;
    }
    emit changed(Aspect::Pack);
}

bool SettingsModel::replacePack(SoundPackPtr pack) {
    const int position = packPosition(pack->id);
    if (position < 0) return false;
    packs_[position] = std::move(pack);
    emit changed(Aspect::Pack);
    return true;
}

int SettingsModel::removePack(const QString& id) {
    const int removed = packPosition(id);
    if (removed < 0) return -1;
    const TockoSettings before = settings_;
    packs_.removeAt(removed);
    // The selection moves down with its pack first, so that removing an earlier pack while the
    // last one is selected keeps that last one.
    int& selected = settings_.selected;
    if (removed < selected) --selected;
    else if (removed == selected) selected = kDefaultPackIndex;
    if (selected >= packs_.size()) selected = kDefaultPackIndex;
    syncActiveProfile();
    emit changed(aspectsBetween(before, settings_) | Aspect::Pack);
    return removed;
}

TockoProfile SettingsModel::profileSnapshot(const QString& id, const QString& name,
                                            std::optional<std::uint32_t> color) const {
    return tocko::profileSnapshot(settings_, *selectedPack(), id, name, color);
}

void SettingsModel::syncActiveProfile() { tocko::syncActiveProfile(settings_, *selectedPack()); }

Aspects SettingsModel::apply(const Change& change, bool follow) {
    const TockoSettings before = settings_;
    change(settings_);
    if (follow) syncActiveProfile();
    const Aspects aspects = aspectsBetween(before, settings_);
    if (aspects) emit changed(aspects);
    return aspects;
}

void SettingsModel::changeSettingsWithoutSaving(const Change& change) { apply(change, false); }

void SettingsModel::changeSettingsAndSave(const Change& change) {
    apply(change, true);
    saveTimer_.schedule();
}

}  // namespace tocko
