#pragma once
// The application library, loaded at run time and started inside the shell window: on Linux
// libapp.so through the executable's RUNPATH (lib/tocko-tap installed, the program's own folder
// in the build tree), on Windows app.dll beside the executable. The library stays loaded until the process ends: widgets and Qt objects it
// made may still run its code while the window is torn down.

#include <QLibrary>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "app/main.h"

namespace tocko::host {

class AppLibrary {
public:
    // Loads the library and resolves its entry. On failure errorString() says why. On Linux a bare
    // file name ("libapp.so") is looked up through the executable's RUNPATH.
    bool load(const QString& path);
    QString errorString() const { return error_; }

    // Null when the application could not start.
    QWidget* start(channel::BinaryMessenger& messenger, QWidget* parent,
                   const std::vector<std::string>& arguments, bool mixStamps);
    void stop();
    std::size_t takeMixStamps(TockoMixStamp* out, std::size_t capacity) const;
    // Shows the sentence in the application's notice bar; nothing before start.
    void showNotice(const std::string& text) const;

private:
#ifndef _WIN32
    std::optional<QString> findThroughRunpath(const QString& fileName);
#endif

    QLibrary library_;
    QString error_;
    TockoAppStartFunction start_ = nullptr;
    TockoAppStopFunction stop_ = nullptr;
    TockoAppTakeMixStampsFunction takeMixStamps_ = nullptr;
    TockoAppShowNoticeFunction showNotice_ = nullptr;
    bool started_ = false;
};

}  // namespace tocko::host
