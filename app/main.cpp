// The application library's entry (see main.h for the contract with the host). The home state
// owns everything that runs; the home frame shows it inside the host's window.

#include "app/main.h"

#include <QCoroTask>
#include <QDesktopServices>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/home/tocko_home_state.h"
#include "app/services/dev_environment.h"
#include "app/services/endpoints.h"
#include "app/ui/frame/notice_bar.h"
#include "app/ui/frame/tocko_app.h"
#include "app/ui/frame/tocko_home.h"
#include "app/window/windows_window.h"

namespace tocko {
namespace {

// The host's content widget; it makes the frame the first time its window is on screen and not
// minimised, and lets it fill it. A start in the background on a desktop without a tray opens the
// window minimised (the task list is the only way back): that must not build the screens yet.
class FrameHolder : public QWidget {
public:
    using Build = std::function<QWidget*(QWidget*)>;
    FrameHolder(Build build, QWidget* parent) : QWidget(parent), build_(std::move(build)) {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void showEvent(QShowEvent*) override {
        if (frame_) return;
        if (!window()->isMinimized()) {
            buildFrame();
            return;
        }
        // The state change reaches the window only: watch it until it is restored.
        window()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window() && event->type() == QEvent::WindowStateChange && !window()->isMinimized() &&
            isVisible()) {
            buildFrame();
        }
        return false;
    }

private:
    void buildFrame() {
        if (frame_) return;
        window()->removeEventFilter(this);
        frame_ = build_(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame_);
        frame_->show();
    }

    Build build_;
    QWidget* frame_ = nullptr;
};

class AppSession {
public:
    explicit AppSession(bool mixStamps)
        : home_(TockoHomeSetup{.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); }}) {
        // A notice that waits for the user (no tray, no readable keyboard) is kept until there is a
        // frame to show it in; timed ones were about a moment the user could not see anyway.
        QObject::connect(&home_, &TockoHomeState::noticeRequested, &home_, [this](const Notice& notice) {
            if (!frame_ && !notice.duration) heldNotice_ = notice;
        });
        home_.initState();
        home_.soundEngine()->audio().enableMixStamps(mixStamps);
    }

    // The frame goes first, as it reads the home state; the last write and the engine's shutdown
    // finish before the host takes the channel away.
    ~AppSession() {
        delete holder_;
        QCoro::waitFor(home_.dispose());
    }

    // The screens are built when the window is first on screen and not minimised: a start in the
    // background (at sign-in) keeps only the sound running and stays small until the user opens
    // the window.
    QWidget* showFrame(QWidget* parent) {
        auto* holder = new FrameHolder([this](QWidget* holder) {
            ui::TockoApp::loadTypefaces();
            frame_ = new ui::TockoHome(home_, holder);
            if (heldNotice_) frame_->noticeBar()->showNotice(*std::exchange(heldNotice_, std::nullopt));
            return frame_.data();
        }, parent);
        holder_ = holder;
        return holder;
    }

    void showNotice(const QString& text) { emit home_.noticeRequested(Notice(text, std::nullopt)); }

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
    QPointer<ui::TockoHome> frame_;
    QPointer<QWidget> holder_;
    std::optional<Notice> heldNotice_;
    std::vector<TockoMixStamp> stamps_;
};

std::unique_ptr<AppSession> session;

}  // namespace
}  // namespace tocko

extern "C" {

Q_DECL_EXPORT QWidget* tocko_app_start(const TockoAppLaunch* launch) {
    if (!launch || !launch->messenger || tocko::session) return nullptr;
    tocko::WindowsWindow::attach(launch->messenger);
    tocko::resolveEndpoints(QCoro::waitFor(tocko::DevEnvironment::load()));
    tocko::ui::TockoApp::applyLook();
    tocko::session = std::make_unique<tocko::AppSession>(launch->mixStamps);
    return tocko::session->showFrame(launch->parent);
}

Q_DECL_EXPORT void tocko_app_stop() {
    tocko::session.reset();
    tocko::WindowsWindow::attach(nullptr);
}

Q_DECL_EXPORT void tocko_app_show_notice(const char* text) {
    if (tocko::session && text) tocko::session->showNotice(QString::fromUtf8(text));
}

Q_DECL_EXPORT std::size_t tocko_app_take_mix_stamps(TockoMixStamp* out, std::size_t capacity) {
    return tocko::session && out ? tocko::session->takeMixStamps(out, capacity) : 0;
}
}

static_assert(std::is_same_v<decltype(&tocko_app_start), TockoAppStartFunction>);
static_assert(std::is_same_v<decltype(&tocko_app_stop), TockoAppStopFunction>);
static_assert(std::is_same_v<decltype(&tocko_app_take_mix_stamps), TockoAppTakeMixStampsFunction>);
static_assert(std::is_same_v<decltype(&tocko_app_show_notice), TockoAppShowNoticeFunction>);
