/*
 * Wraps std::filesystem and the native layer into helpers that report failure by result and never
 * throw. Each write, rename, delete, link and fsync step first asks fault::Pass, so an installed
 * hook can fail it, and the durable flag decides whether flushes reach the disk. New content goes
 * into a temporary file named by TempPathFor, which is then renamed over the target or claimed
 * under a free name, and failed writes go to NoteWriteError with their errno. Removal and
 * FolderHasFile check each entry with native::KindOf, which never follows a link.
 */
#include "platform/file_util.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/fault_point.h"
#include "platform/native_file.h"
#include "platform/write_fault.h"

namespace fs = std::filesystem;

namespace taiyi {

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(native::ToPath(path), ec);
}

bool DirExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(native::ToPath(path), ec);
}

bool CreateDirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(native::ToPath(path), ec);
  // Success comes from DirExists, not from ec, so a folder that already exists counts; the error
  // is only noted.
  if (ec) NoteWriteError(ec.default_error_condition().value(), path);
  return DirExists(path);
}

bool CopyFile(const std::string& from, const std::string& to, bool replace) {
  std::error_code ec;
  if (!fault::Pass("copy")) return false;
  if (!FileExists(from)) return false;
  // Checked first so that an existing target, even a dangling link, refuses the copy without
  // noting a write error.
  if (!replace && PathExists(to)) return false;
  const bool copied =
      fs::copy_file(native::ToPath(from), native::ToPath(to),
                    replace ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec) &&
      !ec;
  if (ec) NoteWriteError(ec.default_error_condition().value(), to);
  return copied;
}

bool DeleteFile(const std::string& path) {
  if (!fault::Pass("delete")) return false;
  // FileExists follows a link, so a link to a regular file passes, and RemoveFile then removes the
  // link itself.
  return FileExists(path) && native::RemoveFile(path);
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (!fault::Pass("rename")) return false;
  if (native::RenameOver(from, to, false)) return true;
  NoteWriteError(errno, to);
  return false;
}

namespace {

// Removes what is at path and, in a folder, everything in it; a link is removed itself,
// never followed.
void RemoveAll(const std::string& path, FileKind kind) {
  // Anything that is not a folder, a link to a folder included, is removed as a file, so the walk
  // never enters a linked folder.
  if (kind != FileKind::kFolder) {
    native::RemoveFile(path);
    return;
  }
  const std::string dir = WithSlash(path);
  // Failures of single removals are ignored here; they show in the caller's final PathExists
  // check.
  for (const std::string& name : ListEntries(dir))
    RemoveAll(dir + name, native::KindOf(dir + name));
  native::RemoveFolder(path);
}

}  // namespace

bool RemoveTree(const std::string& path) {
  const FileKind kind = native::KindOf(path);
  if (kind == FileKind::kMissing) return true;
  if (!fault::Pass("delete")) return false;
  RemoveAll(path, kind);
  return !PathExists(path);
}

bool RemoveEmptyFolder(const std::string& path) {
  const FileKind kind = native::KindOf(path);
  if (kind == FileKind::kMissing) return true;
  if (!fault::Pass("delete")) return false;
  // A folder that holds anything stays; a link in its place goes, as a link.
  if (kind == FileKind::kFolder)
    native::RemoveFolder(path);
  else
    native::RemoveFile(path);
  // RemoveFolder refuses a folder that still holds entries, so such a folder stays and the answer
  // is false.
  return !PathExists(path);
}

std::int64_t FileSize(const std::string& path) {
  std::error_code ec;
  if (!FileExists(path)) return -1;
  const auto size = fs::file_size(native::ToPath(path), ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

bool ReadFile(const std::string& path, std::string& bytes) {
  return native::ReadWholeFile(path, bytes);
}

namespace {

// Writes the bytes into the new file temp (flushed with kNow); a file that could not be
// written whole is removed again.
bool WriteTemp(const std::string& temp, std::string_view bytes, FileSync sync) {
  if (!fault::Pass("write")) return false;
  native::NewFile file;
  // Create refuses an existing name, so a leftover file of that name is never written over.
  if (!file.Create(temp)) {
    NoteWriteError(errno, temp);
    return false;
  }
  bool ok = file.Write(bytes);
  if (!ok) NoteWriteError(errno, temp);
  if (sync == FileSync::kNow)
    ok = fault::Pass("fsync") && (!fault::Durable() || file.Flush()) && ok;
  if (!file.Close()) {
    NoteWriteError(errno, temp);  // a full disk may show only here (on NFS, say)
    ok = false;
  }
  if (!ok) native::RemoveFile(temp);
  return ok;
}

}  // namespace

std::string TempPathFor(const std::string& path) {
  // Shared by all threads and only growing: in process 4711 the names run "a.rtf.tmp4711_0", then
  // "a.rtf.tmp4711_1".
  static std::atomic<unsigned> counter{0};
  return path + ".tmp" + std::to_string(native::ProcessId()) + "_" +
         std::to_string(counter.fetch_add(1));
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileSync sync) {
  const std::string temp = TempPathFor(path);
  if (!WriteTemp(temp, bytes, sync)) return false;
  // With kNow the new name is on disk when the rename returns.
  const bool durable = sync == FileSync::kNow && fault::Durable();
  bool ok = fault::Pass("rename");
  if (ok && !native::RenameOver(temp, path, durable)) {
    NoteWriteError(errno, path);
    ok = false;
  }
  // A failed or refused rename removes the temporary file and leaves the old target untouched.
  if (!ok) native::RemoveFile(temp);
  if (ok && sync == FileSync::kNow) ok = fault::Pass("fsync");
  return ok;
}

bool WriteTempFile(const std::string& temp, std::string_view bytes, FileSync sync) {
  return WriteTemp(temp, bytes, sync);
}

bool ClaimFileName(const std::string& temp, const std::string& path, FileSync sync) {
  // The claim refuses an existing name, so two programs can never claim the same file.
  if (!fault::Pass("link")) {
    // A refused step reports EIO, the same errno as any failure other than a taken name.
    errno = EIO;
    return false;
  }
  switch (native::ClaimName(temp, path)) {
    case native::Claim::kClaimed:
      // With kNow the folder is flushed so the new name survives a crash; a failed flush answers
      // false though the name is already claimed.
      return sync == FileSync::kLater || SyncFolder(FolderOfPath(path));
    case native::Claim::kTaken:
      // A taken name is not a write error: it is not noted, and the temporary file stays.
      errno = EEXIST;
      return false;
    case native::Claim::kFailed:
      break;
  }
  NoteWriteError(errno, path);
  return false;
}

bool SyncFolder(const std::string& dir) {
  if (!fault::Pass("fsync")) return false;
  if (!fault::Durable()) return true;
  return native::FlushFolder(dir);
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // The slash is kept: "a/b/c.rtf" gives "a/b/", and "c.rtf" gives "".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool SyncFileSystem(const std::string& path) {
  if (!fault::Pass("fsync")) return false;
  if (!fault::Durable()) return true;
  return native::FlushFileSystem(path);
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern,
                                   bool ignoreCase) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(native::ToPath(dir), ec), end; !ec && it != end;
       it.increment(ec)) {
    // A directory entry's is_regular_file follows links, so a link to a regular file is listed; an
    // entry whose check fails is skipped.
    if (!it->is_regular_file(ec)) continue;
    std::string name = native::FromPath(it->path().filename());
    if (MatchesPattern(name, pattern, ignoreCase)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ListEntries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing or unreadable folder gives an empty list; an error during the walk keeps the names
  // found so far.
  for (fs::directory_iterator it(native::ToPath(dir), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(native::FromPath(it->path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

bool FolderHasFile(const std::string& dir, const std::function<bool(const std::string&)>& accept) {
  const std::string folder = WithSlash(dir);
  std::error_code ec;
  for (fs::directory_iterator it(native::ToPath(dir), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = native::FromPath(it->path().filename());
    if (accept(name) && native::KindOf(folder + name) == FileKind::kRegular) return true;
  }
  return false;
}

bool PathExists(const std::string& path) {
  return native::KindOf(path) != FileKind::kMissing;
}

bool IsSymbolicLink(const std::string& path) {
  return native::KindOf(path) == FileKind::kLink;
}

bool IsPlainFile(const std::string& path) {
  if (native::KindOf(path) != FileKind::kRegular) return false;
  // A trailing slash would make the lookup follow a link, so the folder's slashes are stripped
  // before its own kind is asked.
  std::string dir = FolderOfPath(path);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // A bare name has no folder and passes; only the nearest folder is checked, not the ones above
  // it.
  return dir.empty() || !IsSymbolicLink(dir);
}

bool DeletePlainFile(const std::string& path) {
  if (!IsPlainFile(path)) return false;
  if (!fault::Pass("delete")) return false;
  return native::RemoveFile(path);
}

std::string FileIdentity(const std::string& path) {
  return native::FileIdentity(path);
}

bool AppendOnlyFile::Create(const std::string& path, std::string_view first) {
  if (file_.IsOpen()) return false;
  if (!fault::Pass("write")) return false;
  path_ = path;
  if (!file_.Create(path)) {
    NoteWriteError(errno, path);
    return false;
  }
  // The first bytes, the file and its folder entry are all flushed before success, so the file
  // exists on disk with its start or not at all.
  const bool ok = file_.Write(first) && fault::Pass("fsync") &&
                  (!fault::Durable() || file_.Flush()) && SyncFolder(FolderOfPath(path));
  if (!ok) {
    NoteWriteError(errno, path);
    file_.Close();
    native::RemoveFile(path);
  }
  return ok;
}

bool AppendOnlyFile::Append(std::string_view bytes, FileSync sync) {
  if (!file_.IsOpen() || !fault::Pass("write")) return false;
  // With kLater the bytes are only handed to the system; no flush happens here.
  if (!file_.Write(bytes) || (sync == FileSync::kNow && fault::Durable() && !file_.Flush())) {
    NoteWriteError(errno, path_);
    return false;
  }
  return true;
}

bool MatchesPattern(std::string_view name, std::string_view pattern, bool ignoreCase) {
  const auto same = [ignoreCase](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return ignoreCase ? lower(a) == lower(b) : a == b;
  };
  // Greedy matching with one step back to the last '*': linear for patterns with one '*'.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool ReadLine(std::FILE* in, std::string& line) {
  line.clear();
  // Byte by byte: a line may hold '\0' bytes, which fgets cannot report.
  for (int c; (c = std::getc(in)) != EOF;) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') return true;
  }
  // A last line without '\n' still counts; only the end of the stream with nothing read gives
  // false.
  return !line.empty();
}

std::string WithSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

std::string WithoutSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace taiyi
