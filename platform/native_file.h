// The file operations that differ between operating systems, behind one interface: paths
// are UTF-8 with '/' separators everywhere above this layer.  platform/posix/ implements it
// with POSIX calls, platform/windows/ with the wide-character (UTF-16) Windows API; CMake
// builds the one of the target system.  No function throws; failures are results.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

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
// Creates the file, which must not exist yet, with the bytes (binary); with flush the data
// is on disk when it returns.  A file that could not be written whole is removed again.
bool WriteNewFile(const std::string& path, std::string_view bytes, bool flush);
// Renames from to to, replacing a file of that name in one step: a crash leaves one of the
// two.  With durable the new name is on disk when it returns.
bool RenameOver(const std::string& from, const std::string& to, bool durable);
// Gives the file existing the second name name unless a file of that name exists: two
// programs can never both claim one name.  The first name is gone afterwards on success.
enum class Claim { kClaimed, kTaken, kFailed };
Claim ClaimName(const std::string& existing, const std::string& name);
// Another name for the same file (a hard link); false where the file system has none.
bool LinkFile(const std::string& from, const std::string& to);
// Removes a file (not a folder).
bool RemoveFile(const std::string& path);
// Puts a folder's entries (a new name or a rename in it) on disk.
bool FlushFolder(const std::string& dir);
// Puts every written file of the file system that holds path on disk.  Where the system
// offers no such flush to a user (Windows), it does nothing and CanFlushFileSystem() is
// false: writers then flush each file as they write it.
bool FlushFileSystem(const std::string& path);
bool CanFlushFileSystem();
// Whether the path names a symbolic link (or a Windows reparse point) itself.
bool IsLink(const std::string& path);

// The running program's process number, for names of files that only it writes.
std::uint32_t ProcessId();

}  // namespace taiyi::native
