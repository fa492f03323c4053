// What every case command shares: opening the case store of the application folder (with
// the conversion report on stderr); the caption of a case comes from store/case_caption.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/command_registry.h"
#include "store/case_caption.h"
#include "store/record_base.h"

namespace taiyi::cli {

// False, with the message printed, when the folder or the store cannot be opened.  A store
// whose database is lost while comment files remain is refused with the remedies, unless
// lostDatabase is kMakeAnew (the rebuild) or allowLost is set (a restore, which runs on the
// store object that Open left ready: DatabaseLost() tells).
bool OpenStore(const CliContext& ctx, MRecordBase& store, AppFolder& folder,
               MRecordBase::LostDatabase lostDatabase = MRecordBase::LostDatabase::kRefuse,
               bool allowLost = false);

// Empty when every named category is in the store's list; else the message to print.
std::string MissingCategory(MRecordBase& store, const std::vector<std::string>& categories);

// Loads the cases of ids in one reading batch and hands each to each; an id no longer stored
// (or a store that cannot be read) is passed over.
void ForEachCase(MRecordBase& store, const std::vector<int>& ids,
                 const std::function<void(const TRecordData&)>& each);

}  // namespace taiyi::cli
