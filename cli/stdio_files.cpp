/*
 * Lets file options treat the path "-" as stdin or stdout and any other path as a real file.
 * Reading "-" collects all of stdin in 64 KiB chunks; writing "-" goes through WriteRawStdout
 * followed by a flush, while files are written with WriteFileAtomic. CopyToStdout finishes output
 * that was first written to a temporary file: it reads the file, deletes it, then copies the bytes
 * to stdout.
 */
#include "cli/stdio_files.h"

#include <cstdio>

#include "cli/locale_output.h"
#include "platform/file_util.h"
#include "platform/system.h"

namespace taiyi::cli {

bool IsStdStream(const std::string& path) {
  return path == "-";
}

bool ReadInputFile(const std::string& path, std::string& bytes) {
  if (!IsStdStream(path)) return ReadFile(path, bytes);
  bytes.clear();
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
    bytes.append(buffer, n);
  // Reaching the end of input is not an error; only ferror reports a failed read.
  return std::ferror(stdin) == 0;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes) {
  if (!IsStdStream(path)) return WriteFileAtomic(path, bytes);
  const bool ok = WriteRawStdout(bytes);
  return std::fflush(stdout) == 0 && ok;
}

std::string TemporaryOutputPath(const std::string& suffix) {
  return CreateTempFile("taiyi-cli-", suffix);
}

bool CopyToStdout(const std::string& temporaryPath) {
  std::string bytes;
  const bool read = ReadFile(temporaryPath, bytes);
  // The temporary file is deleted even when reading it failed, so none is left behind either way.
  DeleteFile(temporaryPath);
  return read && WriteOutputFile("-", bytes);
}

}  // namespace taiyi::cli
