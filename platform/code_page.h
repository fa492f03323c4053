// Conversions between UTF-8 and the Windows code pages that files of the old program are
// written in (936 is GBK; RTF files declare theirs with \ansicpgN), through the operating
// system's own tables: iconv on POSIX, MultiByteToWideChar/WideCharToMultiByte on Windows.
//
// GBK's user-defined area (AAA1-AFFE, F8A1-FEFE, A140-A7A0, 2,149 codes) is not text on
// either side: glibc's GBK has no mapping for it and Windows maps it onto the private-use
// characters U+E000...  Both platforms treat it as no GBK character (U+FFFD when read, '?'
// or an RTF \u escape when written), so that a file reads and writes the same bytes on both.
#pragma once

#include <string>
#include <string_view>

namespace taiyi {

inline constexpr int kGbkCodePage = 936;

// Appends the UTF-8 form of bytes when they are exactly one character of the code page;
// false (nothing appended) when they are not, or the code page is unknown here.
bool DecodeCodePageChar(int codePage, std::string_view bytes, std::string& out);
// Appends the code-page bytes of one UTF-8 character; false (nothing appended) when the code
// page cannot hold it, or the code page is unknown here.  No best-fit substitutes.
bool EncodeCodePageChar(int codePage, std::string_view utf8Char, std::string& out);
// Appends the UTF-8 form of code-page text, each byte that starts no character of the code
// page as U+FFFD; false (nothing appended) when the code page is unknown here.
bool DecodeCodePageText(int codePage, std::string_view bytes, std::string& out);

// The code page of the user's locale when its text is a Chinese one other than UTF-8 (936
// under zh_CN.GBK or zh_CN.GB2312, 54936 under zh_CN.GB18030); 0 otherwise (UTF-8, the C
// locale's ASCII), and always on Windows, whose console is switched to UTF-8.
int LocaleCodePage();

}  // namespace taiyi
