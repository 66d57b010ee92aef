#pragma once
// AppConfig: the app's description (names, version, build numbers). Nothing in the game reads it;
// it round-trips through JSON like the other records.

#include <string>

#include <nlohmann/json.hpp>

namespace tq::vorn::framework::config {

struct AppConfig {
  std::string AppName;
  std::string AndroidPackageName;
  std::string iOSPackageName;
  int Version = 0;
  int Feature = 0;
  int BuildCount = 0;
  int iOSBuildNumber = 0;
  int AndroidBuildNumber = 0;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(AppConfig, AppName, AndroidPackageName, iOSPackageName, Version, Feature,
                                   BuildCount, iOSBuildNumber, AndroidBuildNumber)

}  // namespace tq::vorn::framework::config
