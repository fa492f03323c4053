// What a path is, looked at without following a symbolic link, and whether this program may
// write there.  The store reads a backup or an import file only through paths that are what
// they seem (a link could lead anywhere on the disk), and tells a read-only folder from a busy
// store.
#pragma once

#include <string>

#include "platform/native_file.h"  // FileKind

namespace taiyi {

// What is at path itself: a symbolic link (on Windows any reparse point that names another
// place) is kLink whatever it points to; a device, a pipe or a socket is kOther.
FileKind KindOf(const std::string& path);

// The first entry of the folder whose name ends with suffix (letter case ignored) and that is
// not a regular file (a link, a folder, a device …), as its name; empty when there is none.
std::string FirstIrregularEntry(const std::string& dir, const std::string& suffix);

// Whether this program may write the file or folder at path (create and remove entries in a
// folder): false on a read-only file system or without the permission.  A path that does not
// exist answers for the folder it would be made in.
bool MayWrite(const std::string& path);

}  // namespace taiyi
