#pragma once
// The support form's limits and the checks of its fields; an error is the text shown under the
// field.

#include <QString>

#include <optional>

namespace tocko::ui {

inline constexpr int kMessageLimit = 4000;
inline constexpr char kSampleEmail[] = "you@example.com";
inline constexpr char kSupportEmail[] = "support@tockotap.app";

// "This field is required" when the text is blank.
std::optional<QString> requiredField(const QString& text);
// After trimming: empty, or non-blank-non-at characters, "@", the same, ".", the same, whole.
std::optional<QString> emailError(const QString& text);

}  // namespace tocko::ui
