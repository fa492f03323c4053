// Text written for people (std::cout and std::cerr) in the user's locale encoding: under a
// GBK locale the program's UTF-8 text is converted as it is written, a character the
// locale cannot show becoming '?'.  JSON, images and the MCP server's messages are written
// to stdout directly (WriteRawStdout) and stay as they are made.
#pragma once

#include <memory>
#include <streambuf>
#include <string_view>

namespace taiyi::cli {

// While it lives, std::cout and std::cerr convert to the locale's code page when that is
// not UTF-8; otherwise it changes nothing.
class LocaleOutput {
 public:
  LocaleOutput();
  ~LocaleOutput();
  LocaleOutput(const LocaleOutput&) = delete;
  LocaleOutput& operator=(const LocaleOutput&) = delete;

 private:
  std::unique_ptr<std::streambuf> out_, err_;
  std::streambuf* oldOut_ = nullptr;
  std::streambuf* oldErr_ = nullptr;
};

// Writes bytes to stdout unchanged, after the text already written to std::cout (stdout is
// not flushed).  False when they could not all be written.
bool WriteRawStdout(std::string_view bytes);

}  // namespace taiyi::cli
