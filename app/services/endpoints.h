#pragma once
// The two addresses of the product's web service, resolved once at start before any screen is
// built and only read afterwards.

#include <QString>

namespace tocko {

class DevEnvironment;

inline constexpr char kProductBaseUrl[] = "https://tockotap.app";

extern QString tockoUpdateUrl;
extern QString tockoFeedbackUrl;

QString defaultUpdateUrl();
QString defaultFeedbackUrl();

// An override replaces its default whole; a key the build does not carry keeps the default.
void resolveEndpoints(const DevEnvironment& environment);

}  // namespace tocko
