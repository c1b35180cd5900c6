// The quiet rules: focus changes and rule edits in, quiet or not out, step by step.

#include "host/quiet_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tocko::host {
namespace {

struct Step {
    const char* what;
    std::function<bool(QuietState&)> apply;  // returns whether the decision changed
    bool quiet;
};

Step focus(const char* what, std::string program, bool fullscreen, bool quiet) {
    return {what, [=](QuietState& s) { return s.setWindowFocus({program, fullscreen}); }, quiet};
}
Step rules(const char* what, QuietRules r, bool quiet) {
    return {what, [=](QuietState& s) { return s.setRules(r); }, quiet};
}
Step password(const char* what, bool focused, bool quiet) {
    return {what, [=](QuietState& s) { return s.setPasswordFieldFocused(focused); }, quiet};
}

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

QuietRules listing(std::vector<std::string> programs, bool fullscreen = true, bool passwords = true) {
    return {fullscreen, std::move(programs), passwords};
}

TEST(QuietRules, FocusChangesAndRuleEditsDecideQuietStepByStep) {
    const Sequence sequences[] = {
        {"fullscreen rule",
         {focus("an editor", "gedit", false, false), focus("a game goes fullscreen", "game", true, true),
          focus("it leaves fullscreen", "game", false, false), focus("fullscreen again", "game", true, true),
          focus("focus moves to a plain window", "gedit", false, false)}},
        {"fullscreen rule off",
         {rules("off", listing({}, false), false), focus("fullscreen video", "mpv", true, false),
          rules("switched on while it has focus", listing({}, true), true)}},
        {"listed program",
         {rules("list zoom", listing({"zoom"}), false), focus("zoom focused", "zoom", false, true),
          focus("another program", "firefox", false, false), focus("zoom again", "zoom", false, true),
          focus("zoom closes while focused: nothing has focus", "", false, false)}},
        {"names compare without letter case",
         {rules("list Game.exe", listing({"Game.exe"}), false), focus("game.exe", "game.exe", false, true)}},
        {"an unknown program matches no rule, not even an empty name in the list",
         {rules("list an empty name", listing({""}), false), focus("unknown program", "", false, false)}},
        {"list edited while its program has focus",
         {focus("obs focused", "obs", false, false), rules("obs added", listing({"obs"}), true),
          rules("another added", listing({"obs", "zoom"}), true), rules("obs removed", listing({"zoom"}), false)}},
        {"password fields",
         {focus("a browser", "firefox", false, false), password("password field", true, true),
          password("plain field", false, false), rules("rule off", listing({}, true, false), false),
          password("password field with the rule off", true, false),
          rules("rule on while in the field", listing({}, true, true), true)}},
        {"rules overlap: quiet until none holds",
         {rules("list game", listing({"game"}), false), focus("game fullscreen", "game", true, true),
          focus("game leaves fullscreen, still listed", "game", false, true),
          password("its password field", true, true), focus("another program", "term", false, true),
          password("field left", false, false)}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        QuietState state;
        bool quiet = false;
        for (const Step& step : sequence.steps) {
            SCOPED_TRACE(step.what);
            const bool changed = step.apply(state);
            EXPECT_EQ(state.quiet(), step.quiet);
            EXPECT_EQ(changed, step.quiet != quiet) << "reports a change exactly when the decision changed";
            quiet = state.quiet();
        }
    }
}

}  // namespace
}  // namespace tocko::host
