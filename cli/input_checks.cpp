/*
 * Builds the parser validators that the header declares, and the helpers that shape their
 * messages. Each validator is a lambda that returns an empty string to accept a typed value, or a
 * Chinese refusal message. Every refusal quotes the value through Shown, so a long value is cut on
 * a character boundary. CoordinateRefusal uses the same range test as Coordinate for values read
 * somewhere other than an option.
 */
#include "cli/input_checks.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/gbk.h"
#include "store/store_messages.h"

namespace taiyi::cli {

CLI::Validator Utf8Text() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // An invalid text is quoted after RepairUtf8, so the message shows a repaired copy rather
        // than the raw bytes.
        if (IsValidUtf8(text)) return {};
        return std::string(kMsgTextNotUtf8) + Shown(RepairUtf8(text));
      },
      "");
}

namespace {

bool OutOfRange(double value, double limit) {
  // Non-finite values are tested first because fabs(nan) > limit is false, so the size test alone
  // would let nan through.
  return !std::isfinite(value) || std::fabs(value) > limit;
}

}  // namespace

CLI::Validator Coordinate(double limit, const char* message) {
  return CLI::Validator(
      [limit, message](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // strtod must use up the whole text: for "12abc" it stops at 'a' and the value is refused,
        // and for an empty text end stays at the start.
        if (end == text.c_str() || *end != '\0') return "不是有效的数: " + Shown(text);
        return OutOfRange(value, limit) ? message : std::string();
      },
      "");
}

CLI::Validator WholeNumber(long long low, long long high) {
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        std::string_view digits = text;
        // from_chars does not accept a leading '+', so it is dropped here and "+5" reads as 5.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        long long value = 0;
        // An overflow is kept apart from a bad format: "99999999999999999999" is all digits, so it
        // gets the range message rather than the not-a-number one.
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || end != digits.data() + digits.size() ||
            (ec != std::errc() && ec != std::errc::result_out_of_range))
          return "不是有效的整数: " + Shown(text);
        if (ec == std::errc::result_out_of_range || value < low || value > high)
          return Shown(text) + " 不在 " + std::to_string(low) + " 到 " + std::to_string(high) +
                 " 之间";
        return {};
      },
      "");
}

CLI::Validator OneOf(std::vector<std::string> choices) {
  std::string listed;
  // The choice list is built once, outside the lambda: {"a","b"} gives "{a,b}".
  for (const std::string& c : choices) listed += (listed.empty() ? "{" : ",") + c;
  listed += "}";
  return CLI::Validator(
      [choices = std::move(choices), listed](std::string& text) -> std::string {
        for (const std::string& c : choices)
          if (c == text) return {};
        return Shown(text) + " 不是可选的值之一 " + listed;
      },
      "");
}

std::string Shown(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = 0;
  // Only whole characters are kept. With maxBytes 60 and 3-byte characters, 20 fit in 60 bytes and
  // the 21st would end at 63, so the loop stops at 60.
  while (cut < text.size()) {
    const std::size_t n = Utf8CharLength(text, cut);
    if (cut + n > maxBytes) break;
    cut += n;
  }
  return std::string(text.substr(0, cut)) + "…（共 " + std::to_string(text.size()) + " 字节）";
}

std::string CoordinateRefusal(const std::string& key, double value) {
  const bool lon = key == "lon";
  if (!OutOfRange(value, lon ? 180 : 90)) return {};
  return lon ? kLongitudeMessage : kLatitudeMessage;
}

}  // namespace taiyi::cli
