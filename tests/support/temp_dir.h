// A temporary folder for one test, removed with everything in it at the end of the test.
#pragma once

#include <filesystem>
#include <string>

#include "platform/native_file.h"
#include "platform/system.h"

namespace taiyi::test {

class TempDir {
 public:
  // Under the system's temporary folder, or under base when it is a folder (a test that
  // writes thousands of small files uses the memory file system /dev/shm).
  explicit TempDir(const std::string& base = {}) {
    std::error_code ec;
    const bool useBase = !base.empty() && std::filesystem::is_directory(native::ToPath(base), ec);
    path_ = CreateTempFolder("taiyi-test-", useBase ? base : std::string());
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(native::ToPath(path_), ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, ending with '/'.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

}  // namespace taiyi::test
