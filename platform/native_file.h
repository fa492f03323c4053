// The file operations that differ between operating systems, behind one interface: paths
// are UTF-8 with '/' separators everywhere above this layer.  platform/posix/ implements it
// with POSIX calls, platform/windows/ with the wide-character (UTF-16) Windows API; CMake
// builds the one of the target system.  No function throws; failures are results, and a
// function that fails leaves the reason in errno on every system: Windows errors are given
// the same numbers (ENOSPC for a full disk, EACCES or EROFS for a refused or read-only place,
// EBUSY for a file another program keeps open, EEXIST, ENOENT, ENOTEMPTY; EIO for the rest).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace taiyi {

enum class FileKind { kMissing, kRegular, kFolder, kLink, kOther };

}  // namespace taiyi

namespace taiyi::native {

// The standard library's path of a UTF-8 path, and back (UTF-8, '/' separators).  A path made
// straight from a narrow string would be read in the system's code page on Windows.
std::filesystem::path ToPath(const std::string& utf8);
std::string FromPath(const std::filesystem::path& path);

// The file opened for reading in binary mode as a C stream (closed with fclose); null when it
// cannot be opened.
std::FILE* OpenForReading(const std::string& path);
// The whole file into bytes (binary); false when it cannot be read or is a folder.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// A file this program makes and then writes from start to end (binary), closed at the end of
// its scope.
class NewFile {
 public:
  NewFile() = default;
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  // Makes the file path, which must not exist yet.
  bool Create(const std::string& path);
  // Writes all of the bytes after the ones written before.
  bool Write(std::string_view bytes);
  // Puts the written bytes on disk.
  bool Flush();
  // A full disk may show only here (on a network drive, say).
  bool Close();
  bool IsOpen() const { return handle_ != -1; }

 private:
  std::intptr_t handle_ = -1;
};

// Renames from to to, replacing a file of that name in one step: a crash leaves one of the
// two.  With durable the new name is on disk when it returns.
bool RenameOver(const std::string& from, const std::string& to, bool durable);
// Gives the file existing the second name name unless a file of that name exists: two
// programs can never both claim one name.  The first name is gone afterwards on success.
enum class Claim { kClaimed, kTaken, kFailed };
Claim ClaimName(const std::string& existing, const std::string& name);
// Another name for the same file (a hard link); false where the file system has none.
bool LinkFile(const std::string& from, const std::string& to);
// Removes a file, or a link itself (never what it leads to); not a folder.
bool RemoveFile(const std::string& path);
// Removes a folder that is empty.
bool RemoveFolder(const std::string& path);
// Puts a folder's entries (a new name or a rename in it) on disk.
bool FlushFolder(const std::string& dir);
// Puts every written file of the file system that holds path on disk.  Where the system
// offers no such flush to a user (Windows), it does nothing and CanFlushFileSystem() is
// false: writers then flush each file as they write it.
bool FlushFileSystem(const std::string& path);
bool CanFlushFileSystem();
// What is at path itself.  A link is never followed: a symbolic link, and on Windows a
// junction or any other reparse point that names another place, is kLink whatever it leads
// to; a device, a pipe or a socket is kOther.
FileKind KindOf(const std::string& path);
// What tells a regular file (no link) from every other on its file system as long as it
// exists (a hard link to the file has the same); empty for anything else.
std::string FileIdentity(const std::string& path);
// Whether this program may change what is at the existing path: write the file, or make and
// remove entries in the folder.  False on a read-only medium or without the permission.
bool MayWrite(const std::string& path);

// The running program's process number, for names of files that only it writes.
std::uint32_t ProcessId();

}  // namespace taiyi::native
