#pragma once
// The application library "app" beside the executable, loaded at run time and started inside
// the shell window. The library stays loaded until the process ends: widgets and Qt objects it
// made may still run its code while the window is torn down.

#include <QLibrary>
#include <QString>

#include <string>
#include <vector>

#include "app/main.h"

namespace tocko::host {

class AppLibrary {
public:
    // Loads the library and resolves its entry. On failure errorString() says why.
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
    QLibrary library_;
    QString error_;
    TockoAppStartFunction start_ = nullptr;
    TockoAppStopFunction stop_ = nullptr;
    TockoAppTakeMixStampsFunction takeMixStamps_ = nullptr;
    TockoAppShowNoticeFunction showNotice_ = nullptr;
    bool started_ = false;
};

}  // namespace tocko::host
