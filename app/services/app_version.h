#pragma once
// What this build tells the web service and the user about itself. The one place of the version:
// CMake reads it from here for the package.

namespace tocko {

inline constexpr char kAppVersion[] = "1.0.0";
inline constexpr char kBuildNumber[] = "1";
// The web service knows the product by its primary platform; every build reports it.
inline constexpr char kServicePlatform[] = "windows";

}  // namespace tocko
