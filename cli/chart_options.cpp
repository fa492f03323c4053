/*
 * Declares the CLI11 options shared by the charting commands and turns their parsed values into a
 * ChartRequest, ChartSettings and a flow moment. At parse time the validators check only the form
 * of a value; range and existence checks run later in ApplyRequestOptions and ResolveFlowOptions.
 * Add*Options records the option pointers in ChartOptions, so after parsing ApplyRequestOptions
 * can tell given options from defaults and update a stored case field by field. --set keys come
 * from one table, used both by the parse-time check on scratch settings and by the real overrides.
 */
#include "cli/chart_options.h"

#include <functional>
#include <iostream>
#include <optional>

#include "calendar/date_service.h"
#include "chart/places.h"
#include "cli/input_checks.h"
#include "cli/user_years.h"
#include "platform/clean_name.h"
#include "platform/ini_file.h"

namespace taiyi::cli {
// Kinds are tried in code order, and each is matched by its title, its name or its number as text.
// "2" matches kind 2, but "02" matches nothing because it is compared with std::to_string. On
// failure kind is left unchanged.
bool ParseKind(const std::string& text, ChartKind& kind) {
  for (int k = 0; k < kChartKindCount; ++k) {
    const auto ck = static_cast<ChartKind>(k);
    if (text == ChartKindTitle(ck) || text == ChartKindName(ck) || text == std::to_string(k)) {
      kind = ck;
      return true;
    }
  }
  return false;
}

namespace {

// Strips only spaces, tabs, CR and LF. A string made only of these becomes empty.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// A null option, one that this command never added, counts as not given.
bool Given(const CLI::Option* option) {
  return option != nullptr && option->count() > 0;
}

}  // namespace

// error is set from the reading even when the reading succeeds; date is changed only on success.
bool DateOf(const std::string& text, TypedCalendar calendar, YiDate& date, std::string& error) {
  const TypedReading reading = ReadTypedDate(text, calendar);
  error = reading.error;
  if (reading) date = reading.date;
  return static_cast<bool>(reading);
}

void ReportCleanedName(const CleanedName& cleaned, std::size_t maxChars) {
  if (cleaned.removed) std::cerr << kNameCleanedMessage << "\n";
  if (cleaned.cut)
    std::cerr << "姓名超过" << maxChars << "个字，只保留前" << maxChars << "个字：" << cleaned.text
              << "\n";
}

// hour and minute are left unchanged when the time is malformed.
bool TimeOf(const std::string& text, int& hour, int& minute, std::string& error) {
  const TypedReading reading = ReadTypedTime(text);
  error = reading.error;
  if (!reading) return false;
  hour = reading.date.hour;
  minute = reading.date.minute;
  return true;
}

namespace {

// A malformed option value stops the program as a usage error naming the option; the
// values that are well formed but refused (a year out of range, a day that does not exist)
// are refused later with the program's own message.
CLI::Validator FormCheck(const std::string& name,
                         std::function<std::string(const std::string&)> check) {
  // CLI11 treats an empty string from check as a pass and any other string as the error message.
  // name is the type shown in the usage.
  return CLI::Validator(std::move(check), "", name);
}

const CLI::Validator kKindForm = FormCheck("KIND", [](const std::string& text) {
  ChartKind kind;
  return ParseKind(text, kind) ? std::string() : "未知的局类型: " + text;
});
// The form only: whether the date exists depends on --lunar, and is told when the command runs.
const CLI::Validator kDateCheck = FormCheck("DATE", [](const std::string& text) {
  const TypedReading reading = ReadTypedDate(text, TypedCalendar::kLunar);
  return reading.malformed ? reading.error : std::string();
});
// Unlike the date check, any error from the time reader is refused here, not only a malformed
// form.
const CLI::Validator kTimeCheck =
    FormCheck("TIME", [](const std::string& text) { return ReadTypedTime(text).error; });

// The flow kind 1..4 of a --flow value, 0 when it names none.
int FlowKindOf(const std::string& text) {
  // A name, the name prefixed with 流, or its number all match: "月", "流月" and "2" each give 2.
  static const std::string kFlowNames[4] = {"年", "月", "日", "时"};
  for (int k = 0; k < 4; ++k)
    if (text == kFlowNames[k] || text == "流" + kFlowNames[k] || text == std::to_string(k + 1))
      return k + 1;
  return 0;
}

const CLI::Validator kFlowCheck = FormCheck("FLOW", [](const std::string& text) {
  return FlowKindOf(text) != 0 ? std::string() : "未知的流年类型: " + text;
});

// The settings --set may change: the key, and how a value is stored (false when the value
// is outside the setting's range).
struct SettingKey {
  std::string_view key;
  // Returns false, leaving the setting unchanged, when the value is out of range.
  bool (*apply)(int value, ChartSettings& settings);
};
// The && short-circuits, so a range-checked key is assigned only when in range: iDate=3 fails and
// keeps the old iDate. The boolean keys store v != 0 and accept any integer; bkcolor and iJiNian
// take any integer as it is.
constexpr SettingKey kSettingKeys[] = {
    {"bkcolor", [](int v, ChartSettings& s) { return s.bkcolor = v, true; }},
    {"iDate", [](int v, ChartSettings& s) { return v >= 0 && v <= 2 && (s.iDate = v, true); }},
    {"iJiNian", [](int v, ChartSettings& s) { return s.iJiNian = v, true; }},
    {"iMingJu",
     [](int v, ChartSettings& s) { return (v == 0 || v == 1) && (s.iMingJu = v, true); }},
    {"zishi", [](int v, ChartSettings& s) { return s.zishi = v != 0, true; }},
    {"bOldBk", [](int v, ChartSettings& s) { return s.bOldBk = v != 0, true; }},
    {"bShiJing", [](int v, ChartSettings& s) { return s.bShiJing = v != 0, true; }},
};

// Applies one KEY=VALUE override; the message when it is malformed or names no setting.
std::string ApplySetting(const std::string& kv, ChartSettings& settings) {
  // The split is at the first '=', so the value may itself contain '='. Keys match exactly,
  // including case. An out-of-range value gets the same "unknown setting" message as an unknown
  // key. An empty result means the override was applied.
  const auto eq = kv.find('=');
  if (eq == std::string::npos) return "--set 需要 KEY=VALUE: " + kv;
  const std::string key = kv.substr(0, eq), value = kv.substr(eq + 1);
  int v = 0;
  if (!ParseIniInteger(value, v)) return "--set 的值不是整数: " + kv;
  for (const SettingKey& setting : kSettingKeys)
    if (setting.key == key) return setting.apply(v, settings) ? std::string() : "未知的设置: " + kv;
  return "未知的设置: " + kv;
}

const CLI::Validator kSetCheck = FormCheck("KEY=VALUE", [](const std::string& kv) {
  // Default settings are used as scratch, so the parse-time check follows the real rules without
  // touching the settings that are read later.
  ChartSettings scratch;
  return ApplySetting(kv, scratch);
});

}  // namespace

// --city and --lat keep no option pointer, so whether they were given is never tracked; they count
// through --province and --lon. --lunar excludes --solar and --female excludes --male, so CLI11
// refuses each pair.
void AddRequestOptions(CLI::App* command, ChartOptions& o) {
  o.kindOpt =
      command->add_option("--kind", o.kind, "命局|年局|月局|日局|时局 或 0-4")->check(kKindForm);
  o.dateOpt =
      command->add_option("--date", o.date, "YYYY-MM-DD（公元前用负数）")->check(kDateCheck);
  o.timeOpt = command->add_option("--time", o.time, "HH:MM")->check(kTimeCheck);
  o.lunarOpt = command->add_flag("--lunar", o.lunar, "日期是农历日期");
  o.solarOpt = command->add_flag("--solar", o.solar, "日期是公历日期（默认）");
  o.lunarOpt->excludes(o.solarOpt);
  o.leapOpt = command->add_flag("--leap", o.leap, "农历闰月");
  o.femaleOpt = command->add_flag("--female", o.female, "坤造");
  o.maleOpt = command->add_flag("--male", o.male, "乾造（默认）");
  o.femaleOpt->excludes(o.maleOpt);
  o.nameOpt = command->add_option("--name", o.name, "姓名")->check(Utf8Text());
  o.provinceOpt =
      command->add_option("--province", o.province, "省份（dat/dili.ini 中的）")->check(Utf8Text());
  command->add_option("--city", o.city, "该省的城市")->check(Utf8Text());
  o.lonOpt = command->add_option("--lon", o.lon, "经度，东经为正")
                 ->check(Coordinate(180, kLongitudeMessage));
  command->add_option("--lat", o.lat, "纬度，北纬为正")->check(Coordinate(90, kLatitudeMessage));
}

void AddSettingOptions(CLI::App* command, ChartOptions& o) {
  command->add_option("--set", o.sets, "KEY=VALUE，代替 dat/set.ini [taiyi] 中的设置")
      ->check(kSetCheck);
}

void AddFlowOptions(CLI::App* command, ChartOptions& o) {
  // A flow needs its date, and a flow moment means nothing without a flow.
  auto* flow =
      command->add_option("--flow", o.flow, "年|月|日|时（命局的流年盘）")->check(kFlowCheck);
  auto* flowDate = command->add_option("--flow-date", o.flowDate, "YYYY-MM-DD")->check(kDateCheck);
  auto* flowTime = command->add_option("--flow-time", o.flowTime, "HH:MM")->check(kTimeCheck);
  // --flow and --flow-date each need the other. --flow-time needs --flow, but a flow may omit it
  // and then takes the 12:00 default.
  flow->needs(flowDate);
  flowDate->needs(flow);
  flowTime->needs(flow);
}

bool ApplyRequestOptions(const ChartOptions& o, const AppFolder& folder, bool onlyGiven,
                         ChartRequest& r, std::string& error) {
  // Without onlyGiven every option counts as given, so each field takes the typed value or the
  // option's default.
  const auto use = [onlyGiven](const CLI::Option* option) { return !onlyGiven || Given(option); };
  if (use(o.kindOpt) && !ParseKind(o.kind, r.kind)) {
    error = "未知的局类型: " + o.kind;
    return false;
  }
  // Giving only --solar sets lunar from o.lunar, which stays false, so it switches a stored lunar
  // case to solar.
  if (Given(o.lunarOpt) || Given(o.solarOpt) || !onlyGiven) r.lunar = o.lunar;
  // The date of a stored lunar case being updated is read as a lunar date.
  if (use(o.dateOpt)) {
    YiDate date;
    // r.lunar may still be the stored case's value when neither --lunar nor --solar was given.
    if (!DateOf(o.date, r.lunar ? TypedCalendar::kLunar : TypedCalendar::kSolar, date, error))
      return false;
    r.year = date.year;
    r.month = date.month;
    r.day = date.day;
  }
  if (use(o.timeOpt)) {
    const TypedReading time = ReadTypedTime(o.time);
    if (!time) {
      error = time.error;
      return false;
    }
    r.hour = time.date.hour;
    r.minute = time.date.minute;
  }
  // --solar also resets the leap month, so switching to solar clears a stored leap month unless
  // --leap is given too.
  if (Given(o.leapOpt) || Given(o.solarOpt) || !onlyGiven) r.leapMonth = o.leap;
  // Sex comes from --female alone: --male only makes the assignment happen, and sets male to true
  // because --female was not given.
  if (Given(o.femaleOpt) || Given(o.maleOpt) || !onlyGiven) r.male = !o.female;
  if (use(o.nameOpt)) {
    // The name is trimmed, then cleaned to at most kNameChars characters. The notice is printed
    // only for a non-empty typed name. An empty --name clears the stored name.
    const CleanedName cleaned = CleanName(Trim(o.name), kNameChars);
    if (!o.name.empty()) ReportCleanedName(cleaned, kNameChars);
    r.SetName(cleaned.text);
  }
  // Options filled from a batch line have no CLI11 pointers, so their own flags count as given
  // too.
  const bool provinceGiven = Given(o.provinceOpt) || o.provinceGiven;
  const bool lonGiven = Given(o.lonOpt) || o.lonGiven;
  // A known province takes its coordinates from the place table and overrides any --lon/--lat.
  // Province and city indices fall back to 0 when the name is not found, and the last match wins.
  if (provinceGiven && o.province != kUnknownPlace) {
    PlaceTable places(folder.PlacesFile());
    Coordinates c;
    if (!places.CoordinatesOf(o.province, o.city, c)) {
      error = places.LastError();
      return false;
    }
    r.longitude = c.longitude;
    r.latitude = c.latitude;
    r.SetPlace(o.province + "-" + o.city);
    r.provinceIndex = 0;
    for (std::size_t i = 0; i < kProvinces.size(); ++i)
      if (kProvinces[i] == o.province) r.provinceIndex = static_cast<int16_t>(i);
    const std::vector<std::string> cities = places.CitiesOf(o.province);
    r.cityIndex = 0;
    for (std::size_t i = 0; i < cities.size(); ++i)
      if (cities[i] == o.city) r.cityIndex = static_cast<int16_t>(i);
  } else if (lonGiven || provinceGiven || !onlyGiven) {
    r.longitude = static_cast<float>(lonGiven ? o.lon : 120.0);
    r.latitude = static_cast<float>(lonGiven ? o.lat : 30.0);
    r.SetPlace(std::string(kUnknownPlace));
    r.provinceIndex = static_cast<int16_t>(kProvinces.size() - 1);
    r.cityIndex = 0;
  }
  return true;
}

bool ReadSettingsWithOverrides(const ChartOptions& o, const AppFolder& folder,
                               ChartSettings& settings, std::string& error) {
  // Overrides apply in the order typed, so a later --set of the same key wins.
  settings = ReadChartSettings(folder.Dat() + "set.ini");
  return ApplySettingOverrides(o.sets, settings, error);
}

std::vector<std::string_view> SettingKeys() {
  std::vector<std::string_view> keys;
  for (const SettingKey& setting : kSettingKeys) keys.push_back(setting.key);
  return keys;
}

bool ApplySettingOverrides(const std::vector<std::string>& sets, ChartSettings& settings,
                           std::string& error) {
  // Stops at the first bad override; the overrides before it are already in settings.
  for (const std::string& kv : sets) {
    error = ApplySetting(kv, settings);
    if (!error.empty()) return false;
  }
  return true;
}

bool ResolveFlowOptions(const ChartOptions& o, MYiDateEx& dates, int& kind, double& moment,
                        std::string& error) {
  kind = 0;
  // No --flow is not an error: kind is 0 and moment is left unchanged.
  if (o.flow.empty()) return true;
  kind = FlowKindOf(o.flow);
  if (kind == 0) {
    error = "未知的流年类型: " + o.flow;
    return false;
  }
  YiDate date;
  // The flow date is always read as solar; --lunar does not apply to it.
  if (!DateOf(o.flowDate, TypedCalendar::kSolar, date, error)) return false;
  const TypedReading time = ReadTypedTime(o.flowTime);
  if (!time) {
    error = time.error;
    return false;
  }
  date.hour = time.date.hour;
  date.minute = time.date.minute;
  // Three seconds past the minute, so that rounding to the minute cannot fall back one.
  moment = dates.ToJulianDay(date) + 3.0 / 86400;
  return true;
}

}  // namespace taiyi::cli
