// Code-page conversions of platform/code_page.h with MultiByteToWideChar and
// WideCharToMultiByte.
#include "platform/code_page.h"

#include "platform/windows/wide.h"

namespace taiyi {
namespace {

bool IsPrivateUse(wchar_t c) {
  return c >= 0xE000 && c <= 0xF8FF;
}

// The UTF-16 form of bytes that are exactly one character of the code page, or empty.
std::wstring DecodeOne(int codePage, std::string_view bytes) {
  wchar_t wide[4];
  const int n = MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, bytes.data(),
                                    static_cast<int>(bytes.size()), wide, 4);
  const bool pair = n == 2 && IS_HIGH_SURROGATE(wide[0]) && IS_LOW_SURROGATE(wide[1]);
  if (n != 1 && !pair) return {};
  // The user-defined area of GBK is no text (see code_page.h); neither is the Euro sign that
  // Windows alone puts at 0x80.
  const bool highSingle = bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80;
  if (codePage == kGbkCodePage && (IsPrivateUse(wide[0]) || highSingle)) return {};
  return std::wstring(wide, static_cast<std::size_t>(n));
}

}  // namespace

bool DecodeCodePageChar(int codePage, std::string_view bytes, std::string& out) {
  if (bytes.empty() || !IsValidCodePage(static_cast<UINT>(codePage))) return false;
  const std::wstring wide = DecodeOne(codePage, bytes);
  if (wide.empty()) return false;
  out += win::Utf8(wide);
  return true;
}

bool EncodeCodePageChar(int codePage, std::string_view utf8Char, std::string& out) {
  if (!IsValidCodePage(static_cast<UINT>(codePage))) return false;
  const std::wstring wide = win::Wide(std::string(utf8Char));
  if (wide.empty() || (codePage == kGbkCodePage && IsPrivateUse(wide[0]))) return false;
  char bytes[8];
  BOOL usedDefault = FALSE;
  // UTF-7, UTF-8 and GB18030 refuse the default-character arguments.
  const bool takesDefault = codePage != 65000 && codePage != 65001 && codePage != 54936;
  const int n = WideCharToMultiByte(static_cast<UINT>(codePage), WC_NO_BEST_FIT_CHARS, wide.data(),
                                    static_cast<int>(wide.size()), bytes, sizeof bytes, nullptr,
                                    takesDefault ? &usedDefault : nullptr);
  if (n <= 0 || usedDefault) return false;
  // A character outside ASCII is a double-byte code in GBK (0x80 is the Euro sign only on
  // Windows).
  if (codePage == kGbkCodePage && n != 2 && static_cast<unsigned char>(bytes[0]) >= 0x80)
    return false;
  out.append(bytes, static_cast<std::size_t>(n));
  return true;
}

bool DecodeCodePageText(int codePage, std::string_view bytes, std::string& out) {
  if (!IsValidCodePage(static_cast<UINT>(codePage))) return false;
  // Character by character, so that a byte that starts none becomes U+FFFD and the text
  // after it still reads: one, two or (GB18030) four bytes make a character.
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t taken = 0;
    for (std::size_t length : {1, 2, 4}) {
      if (i + length > bytes.size()) break;
      if (DecodeCodePageChar(codePage, bytes.substr(i, length), out)) {
        taken = length;
        break;
      }
    }
    if (taken == 0) {
      out += "\xEF\xBF\xBD";
      taken = 1;
    }
    i += taken;
  }
  return true;
}

int LocaleCodePage() {
  return 0;
}

}  // namespace taiyi
