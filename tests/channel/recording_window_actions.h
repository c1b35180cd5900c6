#pragma once
// A WindowActions double that records every action as text, e.g. "vibrate(0.5)".

#include "host/window_call_handler.h"

#include <sstream>
#include <string>
#include <vector>

namespace tocko::host::testing {

class RecordingWindowActions : public WindowActions {
public:
    std::vector<std::string> actions;
    bool startupRegistered = false;
    bool startupWriteSucceeds = true;
    bool controllerConnected = false;

    void startDrag() override { actions.push_back("startDrag"); }
    void minimize() override { actions.push_back("minimize"); }
    void toggleMaximize() override { actions.push_back("toggleMaximize"); }
    void hideWindow() override { actions.push_back("hide"); }
    void showWindow() override { actions.push_back("show"); }
    void quit() override { actions.push_back("quit"); }
    bool isStartupRegistered() override {
        actions.push_back("isStartupRegistered");
        return startupRegistered;
    }
    bool setStartupRegistered(bool enabled) override {
        actions.push_back(withFlag("setStartupRegistered", enabled));
        if (startupWriteSucceeds) startupRegistered = enabled;
        return startupWriteSucceeds;
    }
    void setGlobalInputEnabled(bool enabled) override { actions.push_back(withFlag("setGlobalInputEnabled", enabled)); }
    void setMouseHookEnabled(bool enabled) override { actions.push_back(withFlag("setMouseHookEnabled", enabled)); }
    bool vibrate(double intensity) override {
        std::ostringstream text;
        text << "vibrate(" << intensity << ")";
        actions.push_back(text.str());
        return controllerConnected;
    }
    void setQuietRules(const QuietRules& rules) override {
        std::string text = withFlag("setQuietRules", rules.whileFullscreen) + withFlag("", rules.inPasswordFields);
        for (const std::string& program : rules.programs) text += " " + program;
        actions.push_back(text);
    }
    bool setMuteShortcut(std::string_view chord) override {
        actions.push_back("setMuteShortcut(" + std::string(chord) + ")");
        return chord != "refused";
    }
    void pauseMuteShortcut(bool paused) override { actions.push_back(withFlag("pauseMuteShortcut", paused)); }
    std::vector<ProgramWindow> programWindows() override {
        actions.push_back("programWindows");
        return windows;
    }

    std::vector<ProgramWindow> windows;

private:
    static std::string withFlag(const char* name, bool flag) {
        return std::string(name) + (flag ? "(true)" : "(false)");
    }
};

}  // namespace tocko::host::testing
