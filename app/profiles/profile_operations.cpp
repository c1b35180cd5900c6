#include "app/profiles/profile_operations.h"

#include <algorithm>

namespace tocko {

QString newProfileId(const QList<TockoProfile>& existing, std::chrono::system_clock::time_point now) {
    qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const auto taken = [&](const QString& id) {
        return std::any_of(existing.cbegin(), existing.cend(), [&](const TockoProfile& p) { return p.id == id; });
    };
    QString id = QStringLiteral("profile-%1").arg(micros);
    while (taken(id)) id = QStringLiteral("profile-%1").arg(++micros);
    return id;
}

TockoProfile profileSnapshot(const TockoSettings& settings, const SoundPack& selected, const QString& id,
                             const QString& name, std::optional<std::uint32_t> color) {
    TockoProfile profile;
    profile.id = id;
    profile.name = name;
    profile.packId = selected.id;
    profile.tuning = settings.tuning;
    profile.color = color.value_or(selected.color);
    return profile;
}

std::optional<TockoProfile> findProfile(const TockoSettings& settings, const QString& id) {
    for (const TockoProfile& profile : settings.profiles)
        if (profile.id == id) return profile;
    return std::nullopt;
}

void syncActiveProfile(TockoSettings& settings, const SoundPack& selected) {
    if (!settings.studioInitialized || !settings.activeProfileId) return;
    const std::optional<TockoProfile> active = findProfile(settings, *settings.activeProfileId);
    if (!active) return;
    replaceProfile(settings, profileSnapshot(settings, selected, active->id, active->name, active->color));
}

bool initializeStudio(TockoSettings& settings, const SoundPack& selected, const QString& newId) {
    if (settings.studioInitialized) return false;
    settings.studioInitialized = true;
    appendActiveProfile(settings, profileSnapshot(settings, selected, newId, kFirstProfileName));
    return true;
}

void appendActiveProfile(TockoSettings& settings, const TockoProfile& profile) {
    settings.profiles.append(profile);
    settings.activeProfileId = profile.id;
}

bool replaceProfile(TockoSettings& settings, const TockoProfile& profile) {
    for (TockoProfile& existing : settings.profiles) {
        if (existing.id != profile.id) continue;
        existing = profile;
        return true;
    }
    return false;
}

TockoProfile duplicateOf(const TockoProfile& profile, const QString& newId) {
    return profile.copyWith(newId, profile.name + QStringLiteral(" Copy"));
}

TockoProfile removeProfile(TockoSettings& settings, const QString& id, const SoundPack& selected, const QString& newId) {
    settings.profiles.removeIf([&](const TockoProfile& profile) { return profile.id == id; });
    if (settings.profiles.isEmpty())
        settings.profiles.append(profileSnapshot(settings, selected, newId, kFirstProfileName));
    // Also covers a stored active id that named no profile at all.
    if (!settings.activeProfileId || !findProfile(settings, *settings.activeProfileId))
        settings.activeProfileId = settings.profiles.first().id;
    return *findProfile(settings, *settings.activeProfileId);
}

void applyProfile(TockoSettings& settings, const TockoProfile& profile, std::span<const SoundPackPtr> packs) {
    settings.activeProfileId = profile.id;
    const auto pack = std::find_if(packs.begin(), packs.end(), [&](const SoundPackPtr& p) { return p->id == profile.packId; });
    if (pack != packs.end()) settings.selected = int(pack - packs.begin());
    settings.tuning = profile.tuning;
}

}  // namespace tocko
