#pragma once
// The state changes behind the profile operations, as pure functions on the live settings. The
// home state applies each in one step; ProfileActions strings them together with the dialogs.

#include "app/settings/settings_document.h"
#include "app/catalog/sound_pack.h"
#include "app/settings/tocko_profile.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace tocko {

inline const QString kFirstProfileName = QStringLiteral("My Profile");

// "profile-" and the microseconds since the epoch; one microsecond later while that id is taken,
// so two profiles made within the same microsecond still differ.
QString newProfileId(const QList<TockoProfile>& existing,
                     std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// A profile of the live sound set-up: the selected pack, volume, tone, spatial, variation and
// random pitch; the colour given, or else the selected pack's.
TockoProfile profileSnapshot(const TockoSettings& settings, const SoundPack& selected, const QString& id,
                             const QString& name, std::optional<std::uint32_t> color = std::nullopt);

// The profile with this id, if any.
std::optional<TockoProfile> findProfile(const TockoSettings& settings, const QString& id);

// Overwrites the active profile, in its place, with a snapshot keeping its id, name and colour.
// Nothing happens before the first studio visit or without an active profile that exists.
void syncActiveProfile(TockoSettings& settings, const SoundPack& selected);

// The first studio visit: marks the studio initialised and appends an active "My Profile".
// Returns false, changing nothing, when the studio was initialised before.
bool initializeStudio(TockoSettings& settings, const SoundPack& selected, const QString& newId);

// Appends the profile and makes it the active one.
void appendActiveProfile(TockoSettings& settings, const TockoProfile& profile);

// Replaces the profile of the same id (the first one) by `profile`; false when there is none.
bool replaceProfile(TockoSettings& settings, const TockoProfile& profile);

// The copy a duplicate makes: a new id, the name followed by " Copy", everything else the same.
TockoProfile duplicateOf(const TockoProfile& profile, const QString& newId);

// Removes every profile with this id; an emptied list gets a fresh active "My Profile" of the live
// set-up; when the active id no longer names a profile, the first profile becomes active.
// Returns the profile that is active afterwards.
TockoProfile removeProfile(TockoSettings& settings, const QString& id, const SoundPack& selected, const QString& newId);

// Applies the profile to the live values and makes it active. The pack is looked up by id in
// `packs`; when it is not there the selection stays as it is.
void applyProfile(TockoSettings& settings, const TockoProfile& profile, std::span<const SoundPackPtr> packs);

}  // namespace tocko
