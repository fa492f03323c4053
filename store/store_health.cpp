/*
 * Runs a health check on the case store and turns each thing it observes into a HealthFinding: a
 * problem flag, a text and advice. CheckStoreHealth opens one connection and runs three checks
 * over it: database integrity, comment files and row counts of the side tables. It then closes
 * that connection before checking for unclaimed comment files under an exclusive write guard, and
 * finally checks how old the newest automatic backup is. Findings are added to the caller's vector
 * in that order, and HealthReportText renders them. When a step fails, the store's LastMessage
 * supplies the cause shown in the finding.
 */
#include "store/store_health.h"

#include <cstdio>

#include "platform/file_util.h"
#include "platform/native_file.h"
#include "platform/system.h"
#include "store/automatic_backup.h"
#include "store/case_schema.h"
#include "store/record_base.h"
#include "store/store_messages.h"
#include "store/unclaimed_comments.h"

namespace taiyi {
namespace {

// How many names a finding lists before it only counts.
constexpr std::size_t kNamesShown = 10;
// A last backup older than this many days is a problem.
constexpr double kBackupDaysTooOld = 7;

// Lists at most kNamesShown names: the first after "：", the rest after "、". With 12 names, 10 are
// listed and " 等" is added; with none, the text is empty.
std::string NamesOf(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
    text += (i == 0 ? "：" : "、") + names[i];
  if (names.size() > kNamesShown) text += " 等";
  return text;
}

// Uses decimal units. Below one million bytes it shows KB rounded up: 1500 bytes gives 2 KB and 0
// gives 0 KB. Otherwise it shows MB with one decimal: 2500000 gives 2.5 MB.
std::string SizeText(std::int64_t bytes) {
  char text[32];
  if (bytes < 1000000)
    std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>((bytes + 999) / 1000));
  else
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

// A file counts as readable only if one byte can actually be read, so an empty file also returns
// false.
bool Readable(const std::string& path) {
  std::FILE* file = native::OpenForReading(path);
  if (file == nullptr) return false;
  char byte = 0;
  const bool read = std::fread(&byte, 1, 1, file) == 1;
  std::fclose(file);
  return read;
}

void CheckIntegrity(MRecordBase& store, std::vector<HealthFinding>& findings) {
  TContentValues rows;
  const bool ran = store.Query("pragma integrity_check;", {}, rows);
  if (ran && rows.size() == 1 && rows.front().begin()->second == "ok") {
    findings.push_back({false, "数据库完整（" + SizeText(FileSize(store.DbPath())) + "）。", ""});
    return;
  }
  findings.push_back(
      {true,
       "数据库有损坏：" +
           (ran && !rows.empty() ? rows.front().begin()->second : store.LastMessage()),
       "先用“备份”把现在的数据另存一份，再从最近的自动备份还原；还原前会自动再备份一次。"});
}

void CheckCommentFiles(MRecordBase& store, std::vector<HealthFinding>& findings) {
  std::vector<int> ids;
  if (!store.CaseIds(ids)) {
    findings.push_back({true, "无法读取案例：" + store.LastMessage(), "从最近的自动备份还原。"});
    return;
  }
  std::vector<std::string> missing, unreadable;
  TRecordData record;
  for (const int id : ids) {
    // A case that cannot be loaded is passed over without any finding of its own.
    if (!store.LoadCaseInBatch(id, record)) continue;
    const std::string path = store.CommentPath(record);
    const std::string label = std::to_string(id) + "号" + record.name;
    if (!PathExists(path))
      missing.push_back(label);
    else if (!IsPlainFile(path) || !Readable(path))
      unreadable.push_back(label);
  }
  // The missing and unreadable lists are reported separately and can both appear; the all-present
  // line appears only when both are empty.
  if (missing.empty() && unreadable.empty())
    findings.push_back(
        {false, "全部 " + std::to_string(ids.size()) + " 个案例的评语文件都在，都能读取。", ""});
  if (!missing.empty())
    findings.push_back(
        {true, std::to_string(missing.size()) + " 个案例缺少评语文件" + NamesOf(missing),
         "评语的文字仍在数据库里：打开案例后存旧，就会重新写出评语文件；也可以从自动备份还原。"});
  if (!unreadable.empty())
    findings.push_back(
        {true,
         std::to_string(unreadable.size()) + " 个案例的评语文件无法读取" + NamesOf(unreadable),
         "检查这些文件的权限，或者它们是不是被换成了链接或文件夹。"});
}

// What a table beside the case table holds, as the user knows it; a table of a later version
// goes by its name.
std::string TableCaption(const std::string& name) {
  static const std::pair<const char*, const char*> kCaptions[] = {
      {"case_trash", "回收站"},
      {"case_versions", "历史版本"},
      {"case_judgement", "判断"},
      {"case_fingerprint", "星盘核对记录"}};
  for (const auto& [table, caption] : kCaptions)
    if (name == table) return caption;
  return "表 " + name;
}

void CheckTables(MRecordBase& store, std::vector<HealthFinding>& findings) {
  // The underscore is escaped because LIKE treats "_" as a wildcard. Without the escape, a user
  // table named, say, "sqliteX" would also be hidden. If the list cannot be read, no finding is
  // made at all.
  TContentValues tables;
  // SQLite's own tables (sqlite_sequence, …) are no part of the cases.
  if (!store.Query("select name from sqlite_master where type = 'table' and name not in "
                   "('case_data', 'case_extra') and name not like 'sqlite\\_%' escape '\\' "
                   "order by name;",
                   {}, tables))
    return;
  for (TMapValue& table : tables) {
    const std::string name = table["name"];
    TContentValues count;
    // The name comes from the database's own list; quoted as an identifier.
    std::string quoted = "\"";
    // Doubles each quote character, so a table named a"b is queried as "a""b".
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    if (!store.Query("select count(*) as n from " + quoted + ";", {}, count) || count.empty())
      continue;
    findings.push_back({false, TableCaption(name) + "：" + count.front()["n"] + " 条。", ""});
  }
}

void CheckUnclaimed(MRecordBase& store, std::vector<HealthFinding>& findings) {
  // The unclaimed-file search runs under an exclusive write guard. If the guard cannot be taken,
  // this gives the same problem finding as a failed search.
  MRecordBase::WriteGuard guard(store, StoreLockMode::kExclusive);
  std::vector<std::string> names;
  if (!guard || !FindUnnamedComments(store, names)) {
    findings.push_back(
        {true, "无法检查没有案例的评语文件：" + store.LastMessage(), "稍后再检查一次。"});
    return;
  }
  if (names.empty()) {
    findings.push_back({false, "没有无主的评语文件。", ""});
    return;
  }
  findings.push_back(
      {true, std::to_string(names.size()) + " 个评语文件没有对应的案例" + NamesOf(names),
       "“检查案例数据”会把它们移到“无主评语”文件夹（不会删除）；需要时可以用它们重建案例。"});
}

void CheckLastBackup(const std::string& appDir, std::time_t now,
                     std::vector<HealthFinding>& findings) {
  const std::string root = AutoBackupFolder(appDir);
  // An empty folder path is how AutoBackupFolder reports that automatic backup is turned off.
  if (root.empty()) {
    findings.push_back(
        {true, "自动备份已关闭。", "在“设置”里打开自动备份，或者经常用“备份”手动备份。"});
    return;
  }
  const std::vector<AutoBackupInfo> list = ListAutomaticBackups(root);
  if (list.empty()) {
    findings.push_back({true, "还没有自动备份（" + root + "）。",
                        "关闭程序时会自动备份；也可以现在用“备份”手动备份一次。"});
    return;
  }
  const AutoBackupInfo& last = list.front();
  // The front entry is reported as the most recent backup. For example, 8.6 days is over the limit
  // and is shown as 8 days, because the cast truncates; exactly 7.0 days is not a problem.
  const double days = std::difftime(now, last.made) / 86400.0;
  const std::tm t = LocalTime(last.made);
  char when[96];
  std::snprintf(when, sizeof when, "%d年%d月%d日%d时%d分", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min);
  const std::string text = "最近一次自动备份在" + std::string(when) + "（" +
                           std::to_string(last.caseCount) + " 个案例，共 " +
                           std::to_string(list.size()) + " 份备份）。";
  if (days > kBackupDaysTooOld)
    findings.push_back({true,
                        text + "已经 " + std::to_string(static_cast<int>(days)) + " 天没有备份。",
                        "检查备份文件夹能否写入；关闭程序时会自动备份。"});
  else
    findings.push_back({false, text, ""});
}

}  // namespace

// Findings from an earlier call are cleared first, so a false return leaves none.
bool CheckStoreHealth(MRecordBase& store, std::time_t now, std::vector<HealthFinding>& findings) {
  findings.clear();
  store.SetLastMessage("");
  if (store.Connect() != SQLITE_OK) {
    store.Disconnect();
    store.SetLastMessage(kMsgCannotOpenDatabase);
    return false;
  }
  CheckIntegrity(store, findings);
  CheckCommentFiles(store, findings);
  CheckTables(store, findings);
  // The connection is closed before CheckUnclaimed takes its own write guard. The backup check
  // reads only files.
  store.Disconnect();
  CheckUnclaimed(store, findings);
  CheckLastBackup(store.AppDir(), now, findings);
  return true;
}

// Each finding becomes one line. Its advice, when present, follows on the next line, indented four
// spaces after "处理：".
std::string HealthReportText(const std::vector<HealthFinding>& findings) {
  std::string text;
  for (const HealthFinding& f : findings) {
    text += (f.problem ? "【问题】" : "【正常】") + f.text + "\n";
    if (!f.advice.empty()) text += "    处理：" + f.advice + "\n";
  }
  return text;
}

}  // namespace taiyi
