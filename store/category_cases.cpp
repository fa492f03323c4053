/*
 * Builds the category editor's list and rewrites cases for it. LoadCategoryOverview reads the
 * stored category list and every case, grouping case ids by category in a map ordered by
 * GbkNameLess. CategoryLine and CategoryLineName format a line and read its name back. RemoveCases
 * and RecategorizeCases each work in one write batch; RemoveCases journals the comment files and
 * deletes them only after the commit.
 */
#include "store/category_cases.h"

#include <algorithm>
#include <cstdio>

#include "platform/file_util.h"
#include "platform/gbk.h"
#include "store/case_trash.h"
#include "store/case_versions.h"
#include "store/comment_file.h"
#include "store/keep_settings.h"
#include "store/store_journal.h"

namespace taiyi {

bool GbkNameLess::operator()(const std::string& a, const std::string& b) const {
  const std::string ga = Utf8ToGbk(a);
  const std::string gb = Utf8ToGbk(b);
  // unsigned byte order; equal GBK forms fall back to the UTF-8 bytes so distinct keys stay
  if (ga != gb)
    return std::lexicographical_compare(
        ga.begin(), ga.end(), gb.begin(), gb.end(), [](char x, char y) {
          return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
  return a < b;
}

CategoryOverview LoadCategoryOverview(MRecordBase& store) {
  CategoryOverview overview;
  std::vector<std::string> stored;
  store.LoadCategories(stored);
  for (const std::string& name : stored) {
    // A name listed twice in the store gets one map entry and one line.
    if (overview.data.cases.emplace(name, CaseIds{}).second) overview.lines.push_back(name);
  }
  store.Connect();
  std::vector<int> ids;
  store.CaseIds(ids);
  for (const int id : ids) {
    TRecordData record;
    // A case that cannot be loaded is left out of total and of every list.
    if (!store.LoadCaseInBatch(id, record)) continue;
    ++overview.total;
    auto [it, added] = overview.data.cases.try_emplace(record.className);
    it->second.push_back(id);
    if (added) overview.data.modified = true;
  }
  store.Disconnect();
  // Categories found only in cases follow in the map's order, that is by GbkNameLess.
  for (const auto& [name, ids] : overview.data.cases) {
    if (std::find(overview.lines.begin(), overview.lines.end(), name) == overview.lines.end())
      overview.lines.push_back(name);
  }
  return overview;
}

std::string CategoryLine(std::string_view name, std::size_t count) {
  std::string line(name);
  std::size_t bytes = GbkLength(name);
  // Pads to 12 GBK bytes: a name of four Chinese characters is 8 bytes and gets 4 blanks, while a
  // name of 12 bytes or more gets none.
  while (bytes <= 11) {
    line += ' ';
    ++bytes;
  }
  char tail[32];
  std::snprintf(tail, sizeof tail, "  %zu 案例", count);
  return line + tail;
}

std::string CategoryLineName(std::string_view line) {
  // A line without a blank is returned whole, since find then gives npos.
  return std::string(line.substr(0, line.find(' ')));
}

CaseIds RemoveCases(MRecordBase& store, const CaseIds& ids) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  // Any failure before the commit reports every id as still stored.
  if (!guard) return ids;
  CaseIds failed;
  std::vector<std::string> comments;
  // Each comment file is journalled before its case goes into the trash: a program that
  // dies before the file goes leaves the next open to remove it once no case names it.
  CommentFileSteps steps(store);
  if (!steps) return ids;
  if (store.Connect(true) != 0) return ids;
  for (std::int32_t id : ids) {
    TRecordData record;
    // A case that cannot be loaded is skipped and not listed in failed.
    if (!store.LoadCaseInBatch(id, record)) continue;
    const std::string path = store.CommentPath(record);
    const bool hasFile = IsPlainFile(path);
    std::string comment;
    // The trash keeps the comment's bytes: a file that cannot be read keeps its case.
    if (hasFile && !ReadCommentFile(path, comment)) {
      failed.push_back(id);
      continue;
    }
    // If a journal step cannot be written, the whole batch is abandoned and every case is kept.
    if (hasFile && !steps.WillRemove(path, record.remarkFile, FileSync::kLater)) {
      store.Abandon();
      return ids;
    }
    if (!TrashCaseInBatch(store, record, comment))
      failed.push_back(id);
    else if (hasFile)
      comments.push_back(path);
  }
  // The sync runs before the commit, so the journalled steps are on disk before any case leaves
  // the store.
  if (!SyncFileSystem(store.AppDir())) {
    store.Abandon();
    return ids;
  }
  if (!store.Disconnect()) return ids;
  // The cases are gone: their comment files go after them.
  for (const std::string& path : comments)
    if (IsPlainFile(path) && !DeletePlainFile(path)) steps.Keep();
  return failed;
}

RecategorizeResult RecategorizeCases(MRecordBase& store, const CaseIds& ids,
                                     const std::string& category) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  if (!guard) return {{}, ids};
  RecategorizeResult result;
  const int limit = ReadKeepSettings(store.AppDir()).versionLimit;
  if (store.Connect(true) != 0) return {{}, ids};
  for (std::int32_t id : ids) {
    TRecordData record;
    if (!store.LoadCaseInBatch(id, record)) {
      result.failed.push_back(id);
      continue;
    }
    const TRecordData present = record;
    record.className = category;
    // A null newComment leaves the comment alone. Each case runs under its own savepoint, so one
    // failure does not undo the others in the batch.
    if (UpdateCaseKeepingVersionInBatch(store, present, record, nullptr, limit))
      result.moved.push_back(id);
    else
      result.failed.push_back(id);
  }
  if (!store.Disconnect()) return {{}, ids};
  return result;
}

}  // namespace taiyi
