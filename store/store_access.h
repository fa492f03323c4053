// Whether the store may be written, and what a write says when it failed for a read-only
// place or a full disk: the message names the place, so that the user knows retrying will
// not help until the folder is made writable or the disk has room.
#pragma once

#include <string>

#include "platform/write_fault.h"

namespace taiyi {

// The message naming the first of the store's database folder, database, lock file and
// comment folder that this program may not write; empty when each may be written (or is not
// there yet and its folder may be).
std::string StoreReadOnlyMessage(const std::string& dbPath, const std::string& lockPath,
                                 const std::string& commentDir);

// The message of the watch's fault (read-only place, full disk); empty when it saw none.
std::string WriteFaultMessage(const WriteFaultWatch& watch);

}  // namespace taiyi
