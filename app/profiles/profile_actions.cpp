#include "app/profiles/profile_actions.h"

#include "app/profiles/profile_operations.h"

namespace tocko {

ProfileActions::ProfileActions(ProfileHost& host, ProfileDialogs& dialogs) : host_(host), dialogs_(dialogs) {}

namespace {

const SoundPack& selectedPackOf(const ProfileHost& host) {
    const std::span<const SoundPackPtr> packs = host.packs();
    const int index = host.settings().selected;
    if (index >= 0 && std::size_t(index) < packs.size()) return *packs[index];
    return *builtInPacks()[kDefaultPackIndex];
}

}  // namespace

const SoundPack& ProfileActions::selectedPack() const { return selectedPackOf(host_); }

QString ProfileActions::newId() const { return newProfileId(host_.settings().profiles); }

void ProfileActions::openStudio(ProfileHost& host) {
    if (host.settings().studioInitialized) return;
    const SoundPack& selected = selectedPackOf(host);
    const QString id = newProfileId(host.settings().profiles);
    host.changeSettingsWithoutSaving([&](TockoSettings& settings) { initializeStudio(settings, selected, id); });
    host.persistSettings();
}

QCoro::Task<void> ProfileActions::createProfile() {
    const std::optional<QString> answer =
        co_await dialogs_.askProfileName(QStringLiteral("New profile"), QStringLiteral("New Profile"));
    if (!answer || !host_.isOnScreen()) co_return;
    const QString name = answer->trimmed();
    if (name.isEmpty()) co_return;
    const TockoProfile profile = profileSnapshot(host_.settings(), selectedPack(), newId(), name);
    host_.changeSettingsAndSave([&](TockoSettings& settings) { appendActiveProfile(settings, profile); });
}

QCoro::Task<void> ProfileActions::renameProfile(TockoProfile profile) {
    const std::optional<QString> answer =
        co_await dialogs_.askProfileName(QStringLiteral("Rename profile"), profile.name);
    if (!answer || !host_.isOnScreen()) co_return;
    const QString name = answer->trimmed();
    if (name.isEmpty()) co_return;
    host_.changeSettingsAndSave([&](TockoSettings& settings) {
        if (const auto current = findProfile(settings, profile.id))
            replaceProfile(settings, current->copyWith(std::nullopt, name));
    });
}

QCoro::Task<void> ProfileActions::changeProfileColor(TockoProfile profile) {
    const std::optional<std::uint32_t> color = co_await dialogs_.askProfileColor(profile.color);
    if (!color || !host_.isOnScreen()) co_return;
    host_.changeSettingsWithoutSaving([&](TockoSettings& settings) {
        if (const auto current = findProfile(settings, profile.id))
            replaceProfile(settings, current->copyWith(std::nullopt, std::nullopt, *color));
    });
    host_.persistSettings();
}

QCoro::Task<void> ProfileActions::duplicateProfile(TockoProfile profile) {
    const bool confirmed = co_await dialogs_.confirmDuplicate(profile);
    if (!confirmed || !host_.isOnScreen()) co_return;
    const TockoProfile original = findProfile(host_.settings(), profile.id).value_or(profile);
    const TockoProfile copy = duplicateOf(original, newId());
    host_.changeSettingsWithoutSaving([&](TockoSettings& settings) { appendActiveProfile(settings, copy); });
    activateProfile(copy);
}

QCoro::Task<void> ProfileActions::deleteProfile(TockoProfile profile) {
    const bool confirmed = co_await dialogs_.confirmDelete(profile);
    if (!confirmed || !host_.isOnScreen()) co_return;
    const SoundPack& selected = selectedPack();
    const QString id = newId();
    std::optional<TockoProfile> active;
    host_.changeSettingsWithoutSaving(
        [&](TockoSettings& settings) { active = removeProfile(settings, profile.id, selected, id); });
    activateProfile(*active);
}

void ProfileActions::activateProfile(const TockoProfile& profile) {
    const std::span<const SoundPackPtr> packs = host_.packs();
    host_.changeSettingsWithoutSaving([&](TockoSettings& settings) { applyProfile(settings, profile, packs); });
    host_.profileApplied();
    host_.persistSettings();
}

}  // namespace tocko
