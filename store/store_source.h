// A case database or backup folder handed in from outside (a file to import, a backup to
// restore).  It is looked at without following symbolic links, read through a read-only
// connection that never changes it, and its cases are copied into a new database of the
// store's own two tables, so that nothing else the file holds (triggers, views, other tables
// and indexes) comes along into the store.
#pragma once

#include <string>

namespace taiyi {

enum class SourceKind { kUnreadable, kForeign, kCaseStore };

// What the file at path is, read without writing to it: a case store has case_extra (and
// case_data, when it is there at all) as tables, and the store's type tag.
SourceKind ProbeSource(const std::string& path);

// The refusal when path is not a regular file of its own (a symbolic link, a folder, a
// device or pipe), naming it; empty when it is one or is not there at all.
std::string RefuseIrregularFile(const std::string& path);
// The same for a comment folder to read: the folder itself and every *.rtf entry in it.
std::string RefuseIrregularCommentFolder(const std::string& dir);

// Makes a new database at target with the store's two tables and copies into them the rows
// of source's case_data and the first row of its case_extra, each column that both have.
// source is only read.  False on failure; the caller removes target then.
bool CopyCaseRows(const std::string& source, const std::string& target);

}  // namespace taiyi
