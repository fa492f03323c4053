#include "cli/locale_output.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/code_page.h"

namespace taiyi::cli {
namespace {

// Length of the UTF-8 sequence that lead starts (1 for a byte that starts none).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// A stream buffer that converts UTF-8 to a code page and hands the result on at once, so
// that text and raw bytes written to the same stream keep their order.  Only the unfinished
// character at the end of a write waits for the next one.
class EncodingBuffer final : public std::streambuf {
 public:
  EncodingBuffer(std::streambuf* target, int codePage) : target_(target), codePage_(codePage) {}
  ~EncodingBuffer() override { Flush(); }

  // The waiting bytes go out as they are: an unfinished character at the very end.
  void Flush() {
    if (!pending_.empty()) target_->sputn(pending_.data(), std::streamsize(pending_.size()));
    pending_.clear();
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, std::size_t(n));
    std::string out;
    std::size_t i = 0;
    while (i < pending_.size()) {
      const auto lead = static_cast<unsigned char>(pending_[i]);
      const std::size_t length = SequenceLength(lead);
      if (i + length > pending_.size()) break;  // the rest comes with the next write
      const std::string_view character(pending_.data() + i, length);
      if (length == 1 || !EncodeCodePageChar(codePage_, character, out))
        out += length == 1 ? character : "?";
      i += length;
    }
    pending_.erase(0, i);
    target_->sputn(out.data(), std::streamsize(out.size()));
    return n;
  }

  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  int codePage_;
  std::string pending_;
};

}  // namespace

LocaleOutput::LocaleOutput() {
  const int codePage = LocaleCodePage();
  if (codePage == 0) return;
  out_ = std::make_unique<EncodingBuffer>(std::cout.rdbuf(), codePage);
  err_ = std::make_unique<EncodingBuffer>(std::cerr.rdbuf(), codePage);
  oldOut_ = std::cout.rdbuf(out_.get());
  oldErr_ = std::cerr.rdbuf(err_.get());
}

LocaleOutput::~LocaleOutput() {
  if (!out_) return;
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(oldOut_);
  std::cerr.rdbuf(oldErr_);
}

bool WriteRawStdout(std::string_view bytes) {
  // std::cout writes through stdout's own buffer (it is synchronised with stdio), so the
  // two keep their order without a flush.
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

}  // namespace taiyi::cli
