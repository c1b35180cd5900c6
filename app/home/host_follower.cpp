#include "app/home/host_follower.h"

#include "app/home/settings_model.h"
#include "app/window/windows_window.h"

namespace tocko {
namespace {

QuietRules quietRulesOf(const TockoSettings& settings) {
    return {settings.quietWhileFullscreen, settings.quietPrograms, settings.quietInPasswordFields};
}

// For host calls whose answer nobody waits for: a failure is not observed.
QCoro::Task<> unobserved(QCoro::Task<> call) {
    try {
        co_await std::move(call);
    } catch (...) {
    }
}

}  // namespace

void HostFollower::follow(Aspects changed) {
    const Aspects echo = changed & appliedByHost_;
    appliedByHost_ &= ~changed;
    changed &= kFollowed & ~echo;
    if (!following_ || !changed) return;
    const TockoSettings& settings = model_.settings();
    // Stops a pulse that is running.
    if (changed & Aspect::Vibration && !settings.vibrationEnabled) unobserved(WindowsWindow::setVibration(0.0));
    if (changed & Aspect::Capture) unobserved(WindowsWindow::setGlobalInputEnabled(settings.enabled));
    if (changed & Aspect::Mouse) unobserved(WindowsWindow::setMouseHookEnabled(settings.mouse));
    if (changed & Aspect::Quiet) unobserved(WindowsWindow::setQuietRules(quietRulesOf(settings)));
    if (changed & Aspect::Shortcut) unobserved(WindowsWindow::setMuteShortcut(settings.muteShortcut));
}

QCoro::Task<> HostFollower::bringInStep() {
    following_ = true;
    // The follower may go (with the home state) while a call is under way.
    const std::weak_ptr<const int> alive = alive_;
    const TockoSettings& settings = model_.settings();
    try {
        auto ask = WindowsWindow::getStartOnStartup();
        const bool registered = co_await std::move(ask);
        if (alive.expired()) co_return;
        // The stored setting wins over whatever the registration says.
        if (registered != settings.startOnStartup) {
            auto reRegister = WindowsWindow::setStartOnStartup(settings.startOnStartup);
            co_await std::move(reRegister);
            if (alive.expired()) co_return;
        }
        auto capture = WindowsWindow::setGlobalInputEnabled(settings.enabled);
        co_await std::move(capture);
        if (alive.expired()) co_return;
        auto mouse = WindowsWindow::setMouseHookEnabled(settings.mouse);
        co_await std::move(mouse);
        if (alive.expired()) co_return;
        auto quiet = WindowsWindow::setQuietRules(quietRulesOf(settings));
        co_await std::move(quiet);
        if (alive.expired()) co_return;
        auto shortcut = WindowsWindow::setMuteShortcut(settings.muteShortcut);
        co_await std::move(shortcut);
    } catch (const WindowChannelError&) {
        // The host refused one step: the rest is skipped and the start goes on.
    }
}

}  // namespace tocko
