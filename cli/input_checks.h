// Checks that the parser applies to typed option values before a command runs: texts must
// be valid UTF-8, coordinates finite numbers within their range.  A refused value ends the
// program as bad usage, with the message, before anything is read or stored.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace taiyi::cli {

// A text option (name, comment, category, keyword): refused when it is not valid UTF-8.
CLI::Validator Utf8Text();

// A longitude (limit 180) or latitude (limit 90): refused when it is not a finite number
// within -limit … limit (nan and inf are refused) or no number at all.
CLI::Validator Coordinate(double limit, const char* message);

// A whole number within low … high, read whole before the option narrows it: 2147483648 is
// refused for an int instead of wrapping.
CLI::Validator WholeNumber(long long low, long long high);

// One of the listed texts.
CLI::Validator OneOf(std::vector<std::string> choices);

// A text shown inside a message: cut to about maxBytes bytes (whole characters) when it is
// longer, saying how long it was.
std::string Shown(std::string_view text, std::size_t maxBytes = 60);

inline constexpr char kLongitudeMessage[] = "经度必须是-180到180之间的数";
inline constexpr char kLatitudeMessage[] = "纬度必须是-90到90之间的数";

// The refusal of a longitude (key "lon") or latitude ("lat") value wherever one is read, as
// the options give it; empty when the value is a finite number within range.
std::string CoordinateRefusal(const std::string& key, double value);

}  // namespace taiyi::cli
