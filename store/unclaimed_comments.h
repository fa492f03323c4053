// The comment files that no case names.  They are never deleted: on request (not at every
// open) they are moved into the store's folder of unclaimed comments, "无主评语" beside the
// comment folder, where the user can look at them; the cases can also be rebuilt from them
// (comment_rebuild.h).  Only the program's kind of file counts (*.rtf named "<name>_<moment>"):
// a user's own notes stay where they are; nothing is moved through a symbolic link.
#pragma once

#include <string>
#include <vector>

namespace taiyi {

class MRecordBase;

// appDir + "无主评语/".
std::string UnclaimedCommentFolder(const std::string& appDir);

// A name in dir that nothing has: name itself, else "<stem>_<n><extension>" for the first
// free n.
std::string FreeNameIn(const std::string& dir, const std::string& name);

// The names of the comment folder's plain *.rtf files, named as the program names comment
// files, that no case names, sorted, once the pending steps of programs that died are finished
// (a half-done add's file is then the program's own to remove, not unnamed).  False
// (LastMessage set) when the steps or the cases cannot be read or the comment folder is a
// symbolic link.  With the store's exclusive lock.
bool FindUnnamedComments(MRecordBase& store, std::vector<std::string>& names);

// Finishes what programs that died left, then moves every comment file that no case names
// into the unclaimed folder (under a new name when that one is taken there: nothing is
// replaced); moved receives their names.  False, with LastMessage set and nothing moved
// from then on, when the store is busy, the check cannot be made, or a file cannot be moved.
bool MoveUnclaimedComments(MRecordBase& store, std::vector<std::string>& moved);

// What the window and the command line say about the moved files.
std::string UnclaimedMessage(const MRecordBase& store, const std::vector<std::string>& moved);

}  // namespace taiyi
