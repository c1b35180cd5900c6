#include "host/app_library.h"

#ifndef _WIN32
#include <dlfcn.h>
#include <link.h>

#include <QFile>
#endif

namespace tocko::host {

#ifndef _WIN32
std::optional<QString> AppLibrary::findThroughRunpath(const QString& fileName) {
    // dlopen is called from this code, which the executable links in, so its RUNPATH is searched
    // (QLibrary would ask from Qt's own library and never see it). The handle is kept: the
    // library stays loaded for the whole run anyway.
    void* handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error_ = QString::fromLocal8Bit(dlerror());
        return std::nullopt;
    }
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name) {
        error_ = QStringLiteral("%1 was loaded but its location is unknown.").arg(fileName);
        return std::nullopt;
    }
    return QFile::decodeName(map->l_name);
}
#endif

bool AppLibrary::load(const QString& path) {
#ifndef _WIN32
    if (!path.contains(QLatin1Char('/'))) {
        const std::optional<QString> found = findThroughRunpath(path);
        if (!found) return false;
        return load(*found);
    }
#endif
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
