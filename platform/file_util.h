// File-system helpers used by the store, the settings and the windows.  Paths are UTF-8
// with '/' separators.  Every function reports failure by its result; none throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native_file.h"

namespace taiyi {

bool FileExists(const std::string& path);  // a regular file
bool DirExists(const std::string& path);
// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateDirs(const std::string& path);
// Copies a file; with replace false an existing target is left alone and false returned.
bool CopyFile(const std::string& from, const std::string& to, bool replace);
bool DeleteFile(const std::string& path);
// Renames (moves) a file or folder, replacing an existing file (or empty folder) there.
bool RenameFile(const std::string& from, const std::string& to);
// Removes a folder with everything in it; true when it is gone afterwards.
bool RemoveTree(const std::string& path);
// Removes a folder only while it is empty; true when it is gone afterwards.
bool RemoveEmptyFolder(const std::string& path);
// File size in bytes, or -1 when the file does not exist.
std::int64_t FileSize(const std::string& path);

// The whole file; false when it cannot be read (a folder cannot).
bool ReadFile(const std::string& path, std::string& bytes);

// When a written file is flushed to disk: kNow before it is renamed into place; kLater by a
// SyncFileSystem call the writer makes once after many files (one flush costs milliseconds).
enum class FileSync { kNow, kLater };
// Writes the bytes to a temporary file in the same folder and renames it over the target: a
// crash leaves either the old file or the new one, never half of one (with kLater, once the
// writer's SyncFileSystem has returned).
bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                     FileSync sync = FileSync::kNow);
// Flushes every file written on the file system that holds path to disk.
bool SyncFileSystem(const std::string& path);
// Flushes a folder's entries (a rename or a new file in it) to disk.
bool SyncFolder(const std::string& dir);
// The folder that holds a path, ending with '/' (empty for a bare name).
std::string FolderOfPath(const std::string& path);

// A name for a temporary file beside path that no other write of any program uses:
// path + ".tmp" + the process number and a counter.  Known before the file is made, so that
// a journal can name it first.
std::string TempPathFor(const std::string& path);
// The first half of WriteFileAtomic: the bytes in the new file temp (from TempPathFor; an
// existing file of that name is never written over), flushed to disk (with kLater: by the
// writer's later SyncFileSystem).
bool WriteTempFile(const std::string& temp, std::string_view bytes, FileSync sync = FileSync::kNow);
// Gives the written temporary file the name path unless a file of that name exists (false
// then with errno EEXIST, and the temporary file stays; another failure sets errno EIO); the folder
// is flushed (with kLater: by the writer's later SyncFileSystem).
bool ClaimFileName(const std::string& temp, const std::string& path,
                   FileSync sync = FileSync::kNow);

// Whether a file name matches a pattern in which '*' stands for any run of characters and
// '?' for one byte; every other character stands for itself (ASCII letters regardless of case
// with ignoreCase).
bool MatchesPattern(std::string_view name, std::string_view pattern, bool ignoreCase);

// Names (not paths) of the regular files of a folder that match a pattern such as "*.rtf"
// (see MatchesPattern), sorted by name.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern,
                                   bool ignoreCase = false);
// Names of everything in a folder (files, folders, symbolic links, anything else), sorted.
std::vector<std::string> ListEntries(const std::string& dir);

// Whether anything is at path: a file, a folder or a symbolic link (even one that leads
// nowhere).
bool PathExists(const std::string& path);
// Whether the path itself is a symbolic link (it is not followed).
bool IsSymbolicLink(const std::string& path);
// Whether path is a regular file reached without a symbolic link at its last two steps: the
// file itself and the folder that holds it are no links.
bool IsPlainFile(const std::string& path);
// Deletes path only when IsPlainFile holds: nothing is removed through a symbolic link.
bool DeletePlainFile(const std::string& path);
// What tells one file from every other on its file system as long as it exists ("device:inode"
// of a plain file; a link to the file has the same), or an empty text for anything else.
std::string FileIdentity(const std::string& path);

// A file that only grows, for a journal: each Append is on disk (with kNow) or in the
// system's hands (with kLater) before the call returns.  Closed with the object.
class AppendOnlyFile {
 public:
  // Makes the new file path (false when it exists or cannot be made) with the first bytes,
  // flushed to disk with its folder entry.
  bool Create(const std::string& path, std::string_view first);
  bool Append(std::string_view bytes, FileSync sync);
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  native::NewFile file_;
  std::string path_;
};

// Whether the folder holds a regular file (not a symbolic link) whose name accept takes;
// stops at the first one.
bool FolderHasFile(const std::string& dir, const std::function<bool(const std::string&)>& accept);

// The next line of a C stream into line, with its '\n' when it has one; false at the end
// of the stream (or on a read error: see ferror) when nothing was read.
bool ReadLine(std::FILE* in, std::string& line);

// A folder path with exactly one trailing '/'.
std::string WithSlash(std::string dir);
// The folder path without its trailing slashes ("/" stays "/").
std::string WithoutSlash(std::string dir);

}  // namespace taiyi
