// Code-page conversions of platform/code_page.h through glibc's iconv.
#include "platform/code_page.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <map>
#include <utility>

namespace taiyi {
namespace {

// iconv's name of a Windows code page.  glibc's GBK is code page 936 without the Euro sign
// at 0x80 and without the user-defined area.
std::string IconvName(int codePage) {
  switch (codePage) {
    case kGbkCodePage:
      return "GBK";
    case 54936:
      return "GB18030";
    case 10000:
      return "MACINTOSH";
    default:
      return "CP" + std::to_string(codePage);
  }
}

// Conversion descriptors by direction and code page.  Opening one costs far more than
// converting a character, and one must not be used by two threads at once: each thread
// keeps its own.
class Descriptors {
 public:
  Descriptors() = default;
  ~Descriptors() {
    for (auto& [key, cd] : open_)
      if (cd != Invalid()) iconv_close(cd);
  }
  Descriptors(const Descriptors&) = delete;
  Descriptors& operator=(const Descriptors&) = delete;

  // The descriptor, or Invalid() when iconv does not know the code page.
  iconv_t Get(int codePage, bool toUtf8) {
    const auto key = std::make_pair(codePage, toUtf8);
    if (toUtf8 && codePage == kGbkCodePage && fromGbk_ != nullptr) return *fromGbk_;
    if (!toUtf8 && codePage == kGbkCodePage && toGbk_ != nullptr) return *toGbk_;
    const auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    const std::string name = IconvName(codePage);
    iconv_t cd = toUtf8 ? iconv_open("UTF-8", name.c_str()) : iconv_open(name.c_str(), "UTF-8");
    iconv_t& kept = open_.emplace(key, cd).first->second;
    if (codePage == kGbkCodePage) (toUtf8 ? fromGbk_ : toGbk_) = &kept;
    return cd;
  }
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }

 private:
  std::map<std::pair<int, bool>, iconv_t> open_;
  // GBK, by far the most used, without the look-up.
  iconv_t* fromGbk_ = nullptr;
  iconv_t* toGbk_ = nullptr;
};

iconv_t Descriptor(int codePage, bool toUtf8) {
  thread_local Descriptors descriptors;
  return descriptors.Get(codePage, toUtf8);
}

// Converts the whole of in, appending to out; false (nothing appended) when iconv refuses.
bool ConvertWhole(iconv_t cd, std::string_view in, std::string& out) {
  if (cd == Descriptors::Invalid()) return false;
  char buf[16];
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = buf;
  std::size_t dstLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0 ||
      dst == buf)
    return false;
  out.append(buf, static_cast<std::size_t>(dst - buf));
  return true;
}

}  // namespace

bool DecodeCodePageChar(int codePage, std::string_view bytes, std::string& out) {
  return ConvertWhole(Descriptor(codePage, true), bytes, out);
}

bool EncodeCodePageChar(int codePage, std::string_view utf8Char, std::string& out) {
  return ConvertWhole(Descriptor(codePage, false), utf8Char, out);
}

bool DecodeCodePageText(int codePage, std::string_view bytes, std::string& out) {
  iconv_t cd = Descriptor(codePage, true);
  if (cd == Descriptors::Invalid()) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(bytes.data());
  std::size_t srcLeft = bytes.size();
  char buf[1024];
  while (srcLeft > 0) {
    char* dst = buf;
    std::size_t dstLeft = sizeof buf;
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte iconv refuses becomes U+FFFD and is passed over.
      out += "\xEF\xBF\xBD";
      ++src;
      --srcLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return true;
}

int LocaleCodePage() {
  // The environment's character set, read without changing the program's own locale.
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return 0;
  const std::string_view codeset = ::nl_langinfo_l(CODESET, locale);
  const int codePage = codeset == "GBK" || codeset == "GB2312" || codeset == "EUC-CN" ? kGbkCodePage
                       : codeset == "GB18030"                                         ? 54936
                                                                                      : 0;
  ::freelocale(locale);
  return codePage;
}

}  // namespace taiyi
