#include "host/quiet_rules.h"

#include <algorithm>
#include <utility>

namespace tocko::host {

namespace {
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}
}  // namespace

bool QuietState::setRules(QuietRules rules) {
    rules_ = std::move(rules);
    return decide();
}

bool QuietState::setWindowFocus(WindowFocus focus) {
    focus_ = std::move(focus);
    return decide();
}

bool QuietState::setPasswordFieldFocused(bool focused) {
    passwordField_ = focused;
    return decide();
}

bool QuietState::listed(const std::string& program) const {
    if (program.empty()) return false;
    return std::any_of(rules_.programs.begin(), rules_.programs.end(),
                       [&](const std::string& name) { return sameName(name, program); });
}

bool QuietState::decide() {
    const bool quiet = (rules_.whileFullscreen && focus_.fullscreen) || listed(focus_.program) ||
                       (rules_.inPasswordFields && passwordField_);
    return std::exchange(quiet_, quiet) != quiet;
}

}  // namespace tocko::host
