/*
 * Reads and writes how many days the trash keeps a case and how many versions each case keeps, in
 * section "store" of appDir + "dat/set.ini". The appDir overloads only open that IniFile and pass
 * it to the IniFile overloads. Reading falls back to the default for each value on its own.
 */
#include "store/keep_settings.h"

namespace taiyi {

namespace {

constexpr char kSection[] = "store";
constexpr char kTrashDays[] = "iTrashDays";
constexpr char kVersionLimit[] = "iVersions";

std::string SettingsPath(const std::string& appDir) {
  // appDir is joined as it stands, so it must already end with a separator.
  return appDir + "dat/set.ini";
}

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

}  // namespace

KeepSettings ReadKeepSettings(const std::string& appDir) {
  return ReadKeepSettings(IniFile(SettingsPath(appDir)));
}

KeepSettings ReadKeepSettings(const IniFile& ini) {
  KeepSettings settings;
  // The default goes in as the fallback, so a missing key reads as the default. An out-of-range
  // value, such as 0 days, also leaves the default in place.
  const int days = ini.ReadInteger(kSection, kTrashDays, settings.trashDays);
  if (InRange(days, 1, KeepSettings::kMaxTrashDays)) settings.trashDays = days;
  const int limit = ini.ReadInteger(kSection, kVersionLimit, settings.versionLimit);
  if (InRange(limit, 0, KeepSettings::kMaxVersionLimit)) settings.versionLimit = limit;
  return settings;
}

bool WriteKeepSettings(const std::string& appDir, const KeepSettings& settings) {
  IniFile ini(SettingsPath(appDir));
  return WriteKeepSettings(ini, settings);
}

bool WriteKeepSettings(IniFile& ini, const KeepSettings& settings) {
  // Both values are checked before either is written, so a bad value writes nothing.
  if (!InRange(settings.trashDays, 1, KeepSettings::kMaxTrashDays) ||
      !InRange(settings.versionLimit, 0, KeepSettings::kMaxVersionLimit))
    return false;
  // If writing trashDays fails, versionLimit is not written. A failure on versionLimit can still
  // leave trashDays written.
  return ini.WriteInteger(kSection, kTrashDays, settings.trashDays) &&
         ini.WriteInteger(kSection, kVersionLimit, settings.versionLimit);
}

}  // namespace taiyi
