/*
 * Tests, repairs, measures and converts text between UTF-8 and GBK one character at a time, with
 * the code-page layer handling each GBK character. ASCII-only text passes through unchanged; a
 * byte that starts no character becomes U+FFFD when decoding and '?' when encoding. LooksLikeUtf8
 * guesses which of the two a text is in.
 */
#include "platform/gbk.h"

#include <algorithm>

#include "platform/code_page.h"

namespace taiyi {
namespace {

bool IsAsciiOnly(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::size_t Utf8CharLength(std::string_view s, std::size_t pos) {
  const auto c = static_cast<unsigned char>(s[pos]);
  // The lead byte gives the length (0xC3 gives 2, 0xE4 gives 3, 0xF0 gives 4); a stray or
  // truncated sequence counts as one byte, so callers always move on.
  std::size_t n = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 1;
  if (pos + n > s.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 1;
  return n;
}

namespace {

// Every byte above 0x7F leads a pair with a trail byte 0x40..0xFE other than 0x7F.
bool HasGbkForm(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) continue;
    if (c == 0x80 || c == 0xFF || i + 1 == s.size()) return false;
    const auto t = static_cast<unsigned char>(s[++i]);
    if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
  }
  return true;
}

}  // namespace

bool LooksLikeUtf8(std::string_view s) {
  if (!IsValidUtf8(s)) return false;
  for (unsigned char c : s)
    if (c >= 0xE0) return true;  // a lead byte of three or four in well-formed UTF-8
  // Reached only when no byte is 0xE0 or higher: each two-byte UTF-8 character is then also a GBK
  // pair, so such text, ASCII included, gets false; "é" (C3 A9) gives false, "中" (E4 B8 AD) true.
  return !HasGbkForm(s);
}

namespace {

// The length of the well-formed UTF-8 character at pos, or 0 when the byte there does not
// start one (overlong forms and surrogates do not).
std::size_t WellFormedLength(std::string_view s, std::size_t pos) {
  const auto c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80) return 1;
  const std::size_t n = Utf8CharLength(s, pos);
  if (n == 1) return 0;
  const auto c1 = static_cast<unsigned char>(s[pos + 1]);
  // Leads 0xC0, 0xC1 and above 0xF4, and the second-byte limits below, shut out overlong forms,
  // the surrogates (ED A0 onward) and code points past U+10FFFF.
  if (c < 0xC2 || c > 0xF4) return 0;
  if (c == 0xE0 && c1 < 0xA0) return 0;
  if (c == 0xED && c1 >= 0xA0) return 0;
  if (c == 0xF0 && c1 < 0x90) return 0;
  if (c == 0xF4 && c1 >= 0x90) return 0;
  return n;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = WellFormedLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string RepairUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = WellFormedLength(s, i);
    if (n == 0) {
      // Each bad byte becomes U+FFFD and the scan moves on by one, so the result is always valid
      // UTF-8.
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  if (IsAsciiOnly(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    const std::size_t n = Utf8CharLength(utf8, i);
    // A malformed byte or a character GBK cannot hold becomes a single '?'.
    if (n == 1 || !EncodeCodePageChar(kGbkCodePage, utf8.substr(i, n), out)) out.push_back('?');
    i += n;
  }
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  if (IsAsciiOnly(gbk)) return std::string(gbk);
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  for (std::size_t i = 0; i < gbk.size();) {
    const auto c = static_cast<unsigned char>(gbk[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // 0x80 and 0xFF lead no pair and a final byte has no trail; these and undecodable pairs give
    // U+FFFD and skip one byte, so the next byte may start a pair.
    if (c != 0x80 && c != 0xFF && i + 1 < gbk.size() &&
        DecodeCodePageChar(kGbkCodePage, gbk.substr(i, 2), out)) {
      i += 2;
      continue;
    }
    out += "\xEF\xBF\xBD";
    ++i;
  }
  return out;
}

std::size_t GbkLength(std::string_view utf8) {
  return Utf8ToGbk(utf8).size();
}

std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes) {
  // A character never takes more bytes in GBK than in UTF-8 (two at most, or one '?').
  if (utf8.size() <= maxBytes) return std::string(utf8);
  std::size_t bytes = 0;
  std::string gbk;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t n = Utf8CharLength(utf8, i);
    std::size_t width = 1;  // ASCII, or the '?' of a character GBK cannot hold
    gbk.clear();
    if (n > 1 && EncodeCodePageChar(kGbkCodePage, utf8.substr(i, n), gbk)) width = gbk.size();
    // Stops before the first character that would pass maxBytes: with 3, "a中b" keeps "a" (1) and
    // "中" (2) and drops "b".
    if (bytes + width > maxBytes) break;
    bytes += width;
    i += n;
  }
  return std::string(utf8.substr(0, i));
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = Utf8CharLength(utf8, i);
    // Four-byte characters lie beyond U+FFFF and take a surrogate pair.
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

}  // namespace taiyi
