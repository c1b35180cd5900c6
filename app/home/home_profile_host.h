#pragma once
// The home state as the profile operations see it: its settings and packs, its two kinds of
// change, its immediate write, and the engine follow-up of an activation.

#include "app/profiles/profile_actions.h"

namespace tocko {

class TockoHomeState;

class HomeProfileHost : public ProfileHost {
public:
    explicit HomeProfileHost(TockoHomeState& home) : home_(home) {}

    const TockoSettings& settings() const override;
    std::span<const SoundPackPtr> packs() const override;
    void changeSettingsWithoutSaving(const Change& change) override;
    void changeSettingsAndSave(const Change& change) override;
    void persistSettings() override;
    void profileApplied() override;
    bool isOnScreen() const override;

private:
    TockoHomeState& home_;
};

}  // namespace tocko
