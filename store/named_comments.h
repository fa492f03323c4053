// The comment file names that the stored cases hold, for telling a case's comment file from
// one that no case names.  File names are compared without regard to letter case, as the
// comment folder of the old release was.
#pragma once

#include <set>
#include <string>

namespace taiyi {

class MRecordBase;

// The comment file name (lower case, with ".rtf") of every stored case, read in one pass.
// False when the cases cannot be read (a store without its case table included): nothing
// may then count as unnamed.
bool ReadNamedCommentFiles(MRecordBase& store, std::set<std::string>& names);

// The key of a comment file in that set: its file name in lower case.
std::string CommentFileKey(const std::string& path);

}  // namespace taiyi
