#pragma once
// A transient notice: one sentence in the message bar at the bottom of the window, the only way
// a failure of something the user asked for is reported.

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace tocko {

inline constexpr std::chrono::milliseconds kNoticeDuration{4000};

struct NoticeAction {
    QString label;
    std::function<void()> run;
};

struct Notice {
    explicit Notice(QString text, std::optional<std::chrono::milliseconds> duration = kNoticeDuration,
                    std::optional<NoticeAction> action = std::nullopt)
        : text(std::move(text)), duration(duration), action(std::move(action)) {}

    QString text;
    // None: the notice stays until its action runs or the user dismisses it.
    std::optional<std::chrono::milliseconds> duration = kNoticeDuration;
    std::optional<NoticeAction> action;
};

}  // namespace tocko
