/*
 * Turns chart requests and stored cases into JSON objects, and reads a case back from one. On the
 * writing side, the AddRequestJson that takes the date service converts a lunar date and hands the
 * civil moment to the overload that writes the keys; RequestJson, CaseJson and ShownCaseJson build
 * on it in that order. On the reading side, CaseFromJson goes through the local Field, IndexField
 * and Fits helpers, which check presence, type and integer width. It then refuses values as `case
 * add` does and ends by resolving the chart moment. Failures come back as false with a message,
 * and by then the record may already be partly filled.
 */
#include "cli/case_json.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "chart/places.h"
#include "cli/chart_options.h"
#include "cli/input_checks.h"
#include "cli/json_fields.h"
#include "cli/user_years.h"
#include "platform/clean_name.h"
#include "store/case_caption.h"
#include "store/record_base.h"
#include "store/rtf_reader.h"
#include "store/store_messages.h"

namespace taiyi::cli {

void AddRequestJson(Json& j, const ChartRequest& r, MYiDateEx& dates) {
  YiDate civil = r.Date();
  // For a solar request the typed date is the civil one. A lunar date that LunarToSolar cannot
  // convert still gets all its keys written, with "iso" null.
  if (r.lunar && !dates.LunarToSolar(r.Date(), civil, r.leapMonth)) {
    AddRequestJson(j, r, std::nullopt);
    return;
  }
  // The clock is copied after the conversion, so the civil moment keeps the typed hour and minute
  // whether or not the date was converted.
  civil.hour = r.hour;
  civil.minute = r.minute;
  AddRequestJson(j, r, civil);
}

// "date" and "time" stay as typed (lunar text for a lunar request), while only "iso" carries the
// civil moment. "female" is the negation of the stored male flag.
void AddRequestJson(Json& j, const ChartRequest& r, const std::optional<YiDate>& civil) {
  const YiDate typed = r.Date();
  j["kind"] = static_cast<int>(r.kind);
  j["name"] = r.name;
  j["date"] = DateText(typed);
  j["time"] = TimeText(typed);
  // Both branches are wrapped in Json so the conditional has one type.
  j["iso"] = civil ? Json(IsoMoment(*civil)) : Json(nullptr);
  j["lunar"] = r.lunar;
  j["leap"] = r.leapMonth;
  j["female"] = !r.male;
  j["place"] = r.place;
  j["lon"] = CoordinateValue(r.longitude);
  j["lat"] = CoordinateValue(r.latitude);
}

Json RequestJson(const ChartRequest& request, MYiDateEx& dates) {
  Json j;
  AddRequestJson(j, request, dates);
  return j;
}

Json CaseJson(const TRecordData& r, MYiDateEx& dates) {
  Json j;
  j["id"] = r.id;
  j["caption"] = CaseCaption(r);
  j["category"] = r.className;
  AddRequestJson(j, r, dates);
  j["provinceIndex"] = r.provinceIndex;
  j["cityIndex"] = r.cityIndex;
  j["extraPlaceIndex"] = r.extraPlaceIndex;
  j["remarkText"] = r.remarkText;
  j["commentFile"] = r.remarkFile;
  return j;
}

Json ShownCaseJson(const TRecordData& record, const CaseComment& comment, MYiDateEx& dates) {
  Json j = CaseJson(record, dates);
  // A rich-text comment is reduced to plain text, and a plain comment is written as stored.
  j["comment"] = comment.isRichText ? RtfPlainText(comment.text) : comment.text;
  return j;
}

namespace {

// Whether an integer of the document fits T, read whole: 4294967297 does not fit 16 bits.
template <typename T>
bool Fits(const nlohmann::json& value) {
  // Unsigned JSON numbers are compared as uint64 so that a value above the int64 range is not
  // wrapped negative by get<int64_t>. For a 16-bit T, 4294967297 fails here and -40000 fails the
  // signed test below.
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  const std::int64_t v = value.get<std::int64_t>();
  return v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
         v <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
}

// Reads one field; false with the message when it is missing, of another type or, for an
// integer, too large for its field.
template <typename T>
bool Field(const nlohmann::json& doc, const char* key, T& out, std::string& error) {
  const auto it = doc.find(key);
  bool ok = it != doc.end();
  if (ok) {
    // The bool branch comes before the integral one because bool is integral. Non-integral types
    // accept any JSON number, integers included; "kind": 2.5 fails the integer test.
    if constexpr (std::is_same_v<T, std::string>)
      ok = it->is_string();
    else if constexpr (std::is_same_v<T, bool>)
      ok = it->is_boolean();
    else if constexpr (std::is_integral_v<T>)
      ok = it->is_number_integer() && Fits<T>(*it);
    else
      ok = it->is_number();
  }
  if (!ok) {
    error = std::string("缺少或错误的字段: ") + key;
    return false;
  }
  // out is written only after every check has passed, so a failed field leaves its target
  // unchanged.
  out = it->get<T>();
  return true;
}

// An integer field that must lie in low … high.
bool IndexField(const nlohmann::json& doc, const char* key, int low, int high, std::int16_t& out,
                std::string& error) {
  // Field first limits the value to int16, so 70000 gets the missing-or-wrong message rather than
  // the range message.
  if (!Field(doc, key, out, error)) return false;
  if (out >= low && out <= high) return true;
  error =
      std::string(key) + " 应在 " + std::to_string(low) + " 到 " + std::to_string(high) + " 之间";
  return false;
}

// A text field shown in a message, cut short when it is long.
std::string Shown(const std::string& text) {
  // The cut is made at 40 bytes, followed by an ellipsis.
  return text.size() <= 40 ? text : text.substr(0, 40) + "…";
}

}  // namespace

bool CaseFromJson(const nlohmann::json& doc, TRecordData& r, MYiDateEx& dates, std::string& error,
                  std::string& notice) {
  if (!doc.is_object()) {
    error = "不是有效的 JSON 对象";
    return false;
  }
  int kind = 0;
  bool female = false;
  double lon = 0, lat = 0;
  std::string name, date, time, place;
  // Fields are read in this order, and the first failure's message is the one returned. category,
  // lunar, leap, the two indices and remarkText go straight into r; the rest go into locals.
  // provinceIndex ranges from -1 to the last province, cityIndex from -1 to the int16 maximum.
  if (!Field(doc, "category", r.className, error) || !Field(doc, "kind", kind, error) ||
      !Field(doc, "name", name, error) || !Field(doc, "date", date, error) ||
      !Field(doc, "time", time, error) || !Field(doc, "lunar", r.lunar, error) ||
      !Field(doc, "leap", r.leapMonth, error) || !Field(doc, "female", female, error) ||
      !Field(doc, "place", place, error) ||
      !IndexField(doc, "provinceIndex", -1, static_cast<int>(kProvinces.size()) - 1,
                  r.provinceIndex, error) ||
      !IndexField(doc, "cityIndex", -1, std::numeric_limits<std::int16_t>::max(), r.cityIndex,
                  error) ||
      !Field(doc, "lon", lon, error) || !Field(doc, "lat", lat, error) ||
      !Field(doc, "remarkText", r.remarkText, error))
    return false;
  if (!IsStorableCategory(r.className)) {
    error = std::string(kMsgBadCategoryName) + "“" + Shown(r.className) + "”";
    return false;
  }
  if (kind < 0 || kind >= kChartKindCount) {
    error = "kind 应为 0 到 4";
    return false;
  }
  // An empty refusal from CoordinateRefusal means the value is accepted, which is why error is
  // empty again after a passing loop.
  for (const auto& [key, value] : {std::pair{"lon", lon}, std::pair{"lat", lat}}) {
    error = CoordinateRefusal(key, value);
    if (!error.empty()) return false;
  }
  // The comment is optional: a text, and its RTF a text or null (a case without a file).
  const auto comment = doc.find("comment");
  const auto rtf = doc.find("commentRtf");
  // Only the types of comment and commentRtf are checked here; their values are left to the
  // caller.
  if (comment != doc.end() && !comment->is_string()) {
    error = "缺少或错误的字段: comment";
    return false;
  }
  if (rtf != doc.end() && !rtf->is_string() && !rtf->is_null()) {
    error = "缺少或错误的字段: commentRtf";
    return false;
  }
  // The date is read as lunar or solar according to the lunar field already read. When both date
  // and time fail, the date's error is the one reported.
  const TypedReading day =
      ReadTypedDate(date, r.lunar ? TypedCalendar::kLunar : TypedCalendar::kSolar);
  const TypedReading clock = ReadTypedTime(time);
  if (!day || !clock) {
    error = (!day ? day.error : clock.error) + ": " + Shown(!day ? date : time);
    return false;
  }
  const CleanedName cleaned = CleanName(name, kNameChars);
  if (cleaned.removed) notice = kNameCleanedMessage;
  // A cut name replaces the removed-characters notice, since it is assigned second.
  if (cleaned.cut)
    notice = "姓名超过" + std::to_string(kNameChars) + "个字，只保留前" +
             std::to_string(kNameChars) + "个字：" + cleaned.text;
  r.kind = static_cast<ChartKind>(kind);
  r.SetName(cleaned.text);
  r.SetDate(
      YiDate{day.date.year, day.date.month, day.date.day, clock.date.hour, clock.date.minute});
  r.male = !female;
  r.SetPlace(place);
  r.longitude = static_cast<float>(lon);
  r.latitude = static_cast<float>(lat);
  // extraPlaceIndex is optional. When it is present it must be an array of exactly as many int32
  // values as the record holds.
  const auto extraIt = doc.find("extraPlaceIndex");
  if (extraIt != doc.end()) {
    if (!extraIt->is_array() || extraIt->size() != r.extraPlaceIndex.size()) {
      error = "extraPlaceIndex 应为 5 个整数";
      return false;
    }
    for (std::size_t i = 0; i < r.extraPlaceIndex.size(); ++i) {
      if (!(*extraIt)[i].is_number_integer() || !Fits<std::int32_t>((*extraIt)[i])) {
        error = "extraPlaceIndex 应为 5 个整数";
        return false;
      }
      r.extraPlaceIndex[i] = (*extraIt)[i].get<std::int32_t>();
    }
  }
  // The date must name a moment a chart can be made of, as `case add` asks.
  const ResolvedMoments moments = ResolveMoments(r, ChartSettings{}, dates);
  if (!moments.ok) {
    error = moments.error + ": " + Shown(date);
    return false;
  }
  return true;
}

}  // namespace taiyi::cli
