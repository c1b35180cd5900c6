// The application library's entry (see main.h for the contract with the host). The home state
// owns everything that runs; until the screens exist, a plain placeholder stands in for them.

#include "app/main.h"

#include <QCoroTask>
#include <QDesktopServices>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "app/services/dev_environment.h"
#include "app/home/tocko_home_state.h"
#include "app/services/endpoints.h"
#include "app/window/windows_window.h"

namespace tocko {
namespace {

class AppSession {
public:
    explicit AppSession(bool mixStamps)
        : home_(TockoHomeSetup{.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); }}) {
        home_.initState();
        home_.soundEngine()->audio().enableMixStamps(mixStamps);
    }

    // The last write and the engine's shutdown finish before the host takes the channel away.
    ~AppSession() { QCoro::waitFor(home_.dispose()); }

    std::size_t takeMixStamps(TockoMixStamp* out, std::size_t capacity) {
        for (const audio::AudioEngine::MixStamp& stamp : home_.soundEngine()->audio().takeMixStamps())
            stamps_.push_back({stamp.tag, stamp.mixedAtNs});
        const std::size_t count = std::min(capacity, stamps_.size());
        std::copy_n(stamps_.begin(), count, out);
        stamps_.erase(stamps_.begin(), stamps_.begin() + static_cast<std::ptrdiff_t>(count));
        return count;
    }

private:
    TockoHomeState home_;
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
    tocko::resolveEndpoints(QCoro::waitFor(tocko::DevEnvironment::load()));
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
