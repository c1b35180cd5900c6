#include "host/app_library.h"

namespace tocko::host {

bool AppLibrary::load(const QString& path) {
    library_.setFileName(path);
    if (!library_.load()) {
        error_ = library_.errorString();
        return false;
    }
    start_ = reinterpret_cast<TockoAppStartFunction>(library_.resolve("tocko_app_start"));
    stop_ = reinterpret_cast<TockoAppStopFunction>(library_.resolve("tocko_app_stop"));
    takeMixStamps_ = reinterpret_cast<TockoAppTakeMixStampsFunction>(library_.resolve("tocko_app_take_mix_stamps"));
    showNotice_ = reinterpret_cast<TockoAppShowNoticeFunction>(library_.resolve("tocko_app_show_notice"));
    if (!start_ || !stop_ || !takeMixStamps_ || !showNotice_) {
        error_ = QStringLiteral("%1 lacks the application entry functions.").arg(library_.fileName());
        return false;
    }
    return true;
}

QWidget* AppLibrary::start(channel::BinaryMessenger& messenger, QWidget* parent,
                           const std::vector<std::string>& arguments, bool mixStamps) {
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const TockoAppLaunch launch{&messenger, parent, static_cast<int>(argv.size()), argv.data(), mixStamps};
    QWidget* content = start_ ? start_(&launch) : nullptr;
    started_ = content != nullptr;
    return content;
}

void AppLibrary::stop() {
    if (started_) stop_();
    started_ = false;
}

std::size_t AppLibrary::takeMixStamps(TockoMixStamp* out, std::size_t capacity) const {
    return started_ ? takeMixStamps_(out, capacity) : 0;
}

void AppLibrary::showNotice(const std::string& text) const {
    if (started_) showNotice_(text.c_str());
}

}  // namespace tocko::host
