#include "platform/clean_name.h"

#include "platform/gbk.h"

namespace taiyi {
namespace {

bool IsForbidden(char c) {
  switch (c) {
    case '"':
    case '*':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '/':
    case '|':
    case ':':
    case '\'':
    case ' ':
      return true;
    default:
      return false;
  }
}

}  // namespace

CleanedName CleanName(std::string_view text, std::size_t maxChars) {
  CleanedName result;
  std::string& s = result.text;
  if (text.empty()) {
    s = "甲";
    result.changed = true;
  }
  // Deleting forbidden characters one pass at a time, until a pass finds none, leaves the
  // text without any of them: one walk does the same.  They are ASCII, so no UTF-8
  // character is split.
  s.reserve(text.size());
  for (char c : text) {
    if (IsForbidden(c))
      result.removed = true;
    else
      s.push_back(c);
  }
  // Cutting the last character while the text is too long keeps the longest prefix that
  // fits; characters are split as Utf16Length splits them.
  if (maxChars > 0) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t n = Utf8CharLength(s, i);
      units += n == 4 ? 2 : 1;
      if (units > maxChars) {
        s.erase(i);
        result.cut = true;
        break;
      }
      i += n;
    }
  }
  result.changed = result.changed || result.removed || result.cut;
  return result;
}

}  // namespace taiyi
