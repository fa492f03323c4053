/*
 * Opens the folder's case store and turns Open's return code into printed messages. It also checks
 * named categories against the stored list, and reads a list of case ids between one Connect and
 * one Disconnect.
 */
#include "cli/case_store_access.h"

#include <algorithm>
#include <iostream>

#include "store/case_schema.h"
#include "store/store_messages.h"

namespace taiyi::cli {

bool OpenStore(const CliContext& ctx, MRecordBase& store, AppFolder& folder,
               MRecordBase::LostDatabase lostDatabase, bool allowLost) {
  if (!PrepareFolder(ctx, folder)) return false;
  const int rc = store.Open(CaseDatabasePath(folder.root), folder.root, true, lostDatabase);
  // Lost is tested before the plain -1 failure, so that a restore (allowLost) still gets the
  // opened store.
  if (rc == -1 && store.DatabaseLost()) {
    if (allowLost) return true;
    Fail(store.LastMessage() + kMsgDatabaseLostCommands);
    return false;
  }
  if (rc == -1) {
    Fail(store.LastMessage());
    return false;
  }
  // A return of 1 is success with a report, which goes to stderr so that stdout holds only the
  // command's result.
  if (rc == 1) std::cerr << store.LastMessage() << "\n";
  return true;
}

std::string MissingCategory(MRecordBase& store, const std::vector<std::string>& categories) {
  if (categories.empty()) return {};
  std::vector<std::string> list;
  if (!store.LoadCategories(list)) return store.LastMessage();
  for (const std::string& name : categories)
    if (std::find(list.begin(), list.end(), name) == list.end())
      return "没有这个类别：" + name + "（taiyi-cli case categories 列出全部类别）";
  return {};
}

void ForEachCase(MRecordBase& store, const std::vector<int>& ids,
                 const std::function<void(const TRecordData&)>& each) {
  // Empty ids return before Connect.
  if (ids.empty()) return;
  store.Connect();
  TRecordData record;
  for (const int id : ids)
    if (store.LoadCaseInBatch(id, record)) each(record);
  store.Disconnect();
}

}  // namespace taiyi::cli
