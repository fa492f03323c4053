// The comment files of the cases: one RTF file per case in the comment folder, named by a
// stem made from the case's name and moment; reading their plain text and writing them.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_util.h"
#include "store/record_data.h"

namespace taiyi {

// appDir + "TaiYi_f/" + stem + ".rtf".
std::string CommentFilePath(const std::string& appDir, std::string_view stem);

// The comment stem of a record before any "_0": "%s_%04d%02d%02d%02d%02d" of name, year,
// month, day, hour and minute.
std::string CommentStemBase(const TRecordData& record);

// A comment file path that does not exist yet: the stem "%s_%04d%02d%02d%02d%02d" of name,
// year, month, day, hour and minute, then the same followed by "_0", "_1", … until the file
// does not exist.  The stem goes into stem.
std::string MakeCommentFileName(const std::string& appDir, const TRecordData& record,
                                std::string& stem);

// The name and the moment text of a stem "<name>_<moment>" or "<name>_<moment>_<n>" (the
// "_<n>" tells apart cases of the same name and minute); the moment has at least twelve
// digits, the year's sign aside.  False when the stem is not of that form.
bool SplitCommentStem(std::string_view stem, std::string_view& name, std::string_view& moment);
// Whether the stem, or the file name (such a stem and ".rtf" in any letter case), has the
// form of the program's comment file names; other files in the comment folder are the user's.
bool IsCommentFileStem(const std::string& stem);
bool IsCommentFileName(const std::string& name);

// The plain text of a comment file (RTF, or a plain text file); false when it cannot be read.
bool ReadCommentPlainText(const std::string& path, std::string& text);
// The bytes of a comment file; false when it is missing, unreadable or a symbolic link (a link
// put among the comment files is never followed: it could lead anywhere on the disk).
bool ReadCommentFile(const std::string& path, std::string& bytes);

// Writes a comment file holding the plain text, one paragraph per line.  With kLater the
// writer of many files calls SyncFileSystem once after the last.
bool WriteCommentFromPlainText(const std::string& path, std::string_view text,
                               FileSync sync = FileSync::kNow);

}  // namespace taiyi
