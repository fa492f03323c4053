/*
 * Gathers a lower-case key for the comment file of every stored case. Each case's remarkFile is
 * passed through store.CommentPath, and CommentFileKey then keeps only the file name in lower
 * case. Names differing only in letter case therefore share one key.
 */
#include "store/named_comments.h"

#include <cctype>

#include "platform/file_util.h"
#include "store/record_base.h"

namespace taiyi {

std::string CommentFileKey(const std::string& path) {
  std::string name = path.substr(FolderOfPath(path).size());
  // Casting to unsigned char keeps tolower defined for bytes above 0x7F, such as UTF-8 text.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool ReadNamedCommentFiles(MRecordBase& store, std::set<std::string>& names) {
  names.clear();
  // Reading a database file that is not there would make an empty one.
  if (!FileExists(store.DbPath())) return false;
  TContentValues rows;
  // The connection is opened only when none is open, and only one opened here is closed. A
  // caller's open session stays as it was.
  const bool opened = !store.IsConnected();
  if (opened) store.Connect();
  const bool read = store.Query("select remarkFile from case_data;", {}, rows);
  if (opened) store.Disconnect();
  if (!read) return false;
  for (const TMapValue& row : rows) {
    TRecordData record;
    const auto it = row.find("remarkFile");
    // A row without remarkFile still gets a key, through CommentPath with an empty remarkFile.
    record.remarkFile = it == row.end() ? std::string() : it->second;
    names.insert(CommentFileKey(store.CommentPath(record)));
  }
  return true;
}

}  // namespace taiyi
