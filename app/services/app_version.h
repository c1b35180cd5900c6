#pragma once
// What this build tells the web service about itself.

namespace tocko {

inline constexpr char kAppVersion[] = "0.1.0";
inline constexpr char kBuildNumber[] = "1";
// The web service knows the product by its primary platform; every build reports it.
inline constexpr char kServicePlatform[] = "windows";

}  // namespace tocko
