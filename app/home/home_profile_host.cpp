#include "app/home/home_profile_host.h"

#include "app/home/tocko_home_state.h"

namespace tocko {
namespace {

QCoro::Task<> preloadQuietly(TockoSoundEngine& engine, SoundPackPtr pack) {
    try {
        auto preload = engine.preloadPack(std::move(pack));
        co_await std::move(preload);
    } catch (...) {
        // A pack that cannot load plays silence; the next selection tries again.
    }
}

}  // namespace

const TockoSettings& HomeProfileHost::settings() const { return home_.settings(); }

std::span<const SoundPackPtr> HomeProfileHost::packs() const {
    return {home_.packs().constData(), static_cast<std::size_t>(home_.packs().size())};
}

void HomeProfileHost::changeSettingsWithoutSaving(const Change& change) { home_.changeSettingsWithoutSaving(change); }

void HomeProfileHost::changeSettingsAndSave(const Change& change) { home_.changeSettingsAndSave(change); }

void HomeProfileHost::persistSettings() { home_.persistSettings(); }

void HomeProfileHost::profileApplied() {
    TockoSoundEngine* engine = home_.soundEngine();
    if (!engine) return;
    engine->configureTone(home_.settings().tuning.toneX, home_.settings().tuning.toneY);
    preloadQuietly(*engine, home_.selectedPack());
}

bool HomeProfileHost::isOnScreen() const { return home_.onScreen(); }

}  // namespace tocko
