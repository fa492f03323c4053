// How long the trash keeps a removed case and how many earlier versions each case keeps:
// section "store" of dat/set.ini, read by the window and the command line alike.
#pragma once

#include <string>

#include "platform/ini_file.h"

namespace taiyi {

struct KeepSettings {
  static constexpr int kDefaultTrashDays = 30;
  static constexpr int kDefaultVersionLimit = 50;
  static constexpr int kMaxTrashDays = 36500;
  static constexpr int kMaxVersionLimit = 10000;
  int trashDays = kDefaultTrashDays;        // 1 … kMaxTrashDays
  int versionLimit = kDefaultVersionLimit;  // 0 (keep none) … kMaxVersionLimit
};

// The settings of the store in the application folder appDir (or in its set.ini read as ini);
// a missing or out-of-range value reads as its default.
KeepSettings ReadKeepSettings(const std::string& appDir);
KeepSettings ReadKeepSettings(const IniFile& ini);
// False when set.ini could not be written (or a value is out of range).
bool WriteKeepSettings(const std::string& appDir, const KeepSettings& settings);
bool WriteKeepSettings(IniFile& ini, const KeepSettings& settings);

}  // namespace taiyi
