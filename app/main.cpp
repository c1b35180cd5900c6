// The application library's entry (see main.h for the contract with the host). For now it plays
// the default pack with the default settings behind a plain placeholder; the home state takes
// its place once it exists.

#include "app/main.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "app/sound/host_event_dispatch.h"
#include "app/sound/sound_engine.h"
#include "app/window/windows_window.h"

namespace tocko {
namespace {

QCoro::Task<> preloadQuietly(TockoSoundEngine& engine, SoundPackPtr pack) {
    try {
        co_await engine.preloadPack(std::move(pack));
    } catch (...) {
        // A pack that cannot be loaded plays silence; nobody asked for it yet.
    }
}

class AppSession {
public:
    explicit AppSession(bool mixStamps)
        : dispatch_(engine_, HostEventDispatch::Owner{
                                 .liveValues = [this] { return live_; },
                                 .updateEnabled = [this](bool enabled) { live_.enabled = enabled; },
                                 .rebuild = {},
                                 .setVibration = [](double intensity) { WindowsWindow::setVibration(intensity); },
                             }) {
        engine_.audio().enableMixStamps(mixStamps);
        dispatch_.setHomeScreenShown(true);
        WindowsWindow::setEventHandler(
            [this](const channel::MethodCall& event) { dispatch_.handleWindowsEvent(event); });
        preloadQuietly(engine_, live_.pack);
    }

    ~AppSession() { WindowsWindow::setEventHandler({}); }

    std::size_t takeMixStamps(TockoMixStamp* out, std::size_t capacity) {
        for (const audio::AudioEngine::MixStamp& stamp : engine_.audio().takeMixStamps())
            stamps_.push_back({stamp.tag, stamp.mixedAtNs});
        const std::size_t count = std::min(capacity, stamps_.size());
        std::copy_n(stamps_.begin(), count, out);
        stamps_.erase(stamps_.begin(), stamps_.begin() + static_cast<std::ptrdiff_t>(count));
        return count;
    }

private:
    TockoSoundEngine engine_;
    HostEventDispatch::LiveValues live_;
    HostEventDispatch dispatch_;
    std::vector<TockoMixStamp> stamps_;
};

std::unique_ptr<AppSession> session;

QWidget* placeholder(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("TockoTap"), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: #0E0F13; color: #F2F3F7; font-size: 48px;"));
    return label;
}

}  // namespace
}  // namespace tocko

extern "C" {

Q_DECL_EXPORT QWidget* tocko_app_start(const TockoAppLaunch* launch) {
    if (!launch || !launch->messenger || tocko::session) return nullptr;
    tocko::WindowsWindow::attach(launch->messenger);
    tocko::session = std::make_unique<tocko::AppSession>(launch->mixStamps);
    return tocko::placeholder(launch->parent);
}

Q_DECL_EXPORT void tocko_app_stop() {
    tocko::session.reset();
    tocko::WindowsWindow::attach(nullptr);
}

Q_DECL_EXPORT std::size_t tocko_app_take_mix_stamps(TockoMixStamp* out, std::size_t capacity) {
    return tocko::session && out ? tocko::session->takeMixStamps(out, capacity) : 0;
}
}

static_assert(std::is_same_v<decltype(&tocko_app_start), TockoAppStartFunction>);
static_assert(std::is_same_v<decltype(&tocko_app_stop), TockoAppStopFunction>);
static_assert(std::is_same_v<decltype(&tocko_app_take_mix_stamps), TockoAppTakeMixStampsFunction>);
