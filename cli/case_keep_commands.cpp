// taiyi-cli case trash list | restore | purge, case history, case revert: the trash of removed
// cases and the earlier versions of a case.
#include <climits>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "calendar/date_service.h"
#include "cli/case_json.h"
#include "cli/case_store_access.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/json_output.h"
#include "platform/system.h"
#include "store/case_actions.h"
#include "store/case_trash.h"
#include "store/case_versions.h"
#include "store/rtf_reader.h"
#include "store/store_messages.h"
#include "store/version_diff.h"

namespace taiyi::cli {
namespace {

// A moment of the store (seconds since 1970) in local time, "2024-05-01 08:30:00".
std::string MomentText(std::int64_t seconds) {
  // The moment is converted with the local time zone. The 19-character result fits the 32-byte
  // buffer.
  const std::tm local = LocalTime(static_cast<std::time_t>(seconds));
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Entries are printed in the order ListTrash gives them. Each one is a JSON line, or a
// tab-separated row of entry, deletion moment, case id, category and caption.
int RunTrashList(const CliContext& ctx, bool json) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  std::vector<TrashEntry> entries;
  if (!ListTrash(store, entries)) return Fail(store.LastMessage());
  MYiDateEx dates;
  for (const TrashEntry& e : entries) {
    if (json) {
      PrintJsonLine({{"entry", e.entry},
                     {"deletedAt", MomentText(e.deletedAt)},
                     {"case", CaseJson(e.fields, dates)}});
    } else {
      std::cout << e.entry << "\t" << MomentText(e.deletedAt) << "\t" << e.fields.id << "\t"
                << e.fields.className << "\t" << CaseCaption(e.fields) << "\n";
    }
  }
  return 0;
}

int RunTrashRestore(const CliContext& ctx, std::int64_t entry, bool json) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  std::string path;
  // A negative id means the restore failed; the reason is then in the store's last message.
  const int id = RestoreFromTrash(store, entry, path);
  if (id < 0) return Fail(store.LastMessage());
  if (json)
    PrintJson({{"id", id}});
  else
    std::cout << id << "\n";
  return 0;
}

int RunTrashPurge(const CliContext& ctx, std::int64_t entry, bool all, bool json) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  // Purging one entry removes exactly one case, hence the start at 1. Entry stays 0 unless ENTRY
  // was given, since the option only accepts 1 or more. Without it, --all empties the trash and
  // otherwise only expired entries go. Either call returns its count, negative on failure.
  int count = 1;
  if (entry > 0) {
    if (!PurgeTrashEntry(store, entry)) return Fail(store.LastMessage());
  } else {
    count = all ? PurgeTrash(store) : PurgeExpiredTrash(store);
    if (count < 0) return Fail(store.LastMessage());
  }
  if (json)
    PrintJson({{"count", count}});
  else
    std::cout << "已从回收站彻底删除 " << count << " 个案例。\n";
  return 0;
}

Json ChangesJson(const std::vector<FieldChange>& changes) {
  Json list = JsonArray(changes.size());
  for (const FieldChange& c : changes)
    list.push_back({{"field", c.label}, {"before", c.before}, {"after", c.after}});
  return list;
}

Json LinesJson(const std::vector<DiffLine>& lines) {
  // The marks are indexed by the LineMark value, so their order must follow that enum's order.
  static constexpr const char* kMarks[] = {"same", "removed", "added"};
  Json list = JsonArray(lines.size());
  for (const DiffLine& l : lines)
    list.push_back({{"mark", kMarks[static_cast<int>(l.mark)]}, {"text", l.text}});
  return list;
}

int RunHistory(const CliContext& ctx, int id, bool json) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  TRecordData present;
  CaseComment comment;
  std::string path;
  // Any failure of ShowCase is reported as a missing case.
  if (!ShowCase(store, id, present, comment, path)) return Fail(kMsgNoSuchCase);
  std::vector<CaseVersion> versions;
  if (!LoadCaseVersions(store, id, versions)) return Fail(store.LastMessage());
  MYiDateEx dates;
  // Each version against the state that replaced it: the next newer version, or the case now.
  TRecordData newer = present;
  std::string newerText = comment.isRichText ? RtfPlainText(comment.text) : comment.text;
  for (const CaseVersion& v : versions) {
    // A version with no RTF comment falls back to its stored remark text.
    const std::string text = v.comment.empty() ? v.fields.remarkText : RtfPlainText(v.comment);
    const std::vector<FieldChange> changes = ChangedFields(v.fields, newer);
    // Equal texts skip the line diff, leaving an empty list.
    const std::vector<DiffLine> lines =
        text == newerText ? std::vector<DiffLine>{} : DiffLines(text, newerText);
    if (json) {
      // Unchanged lines are kept in the JSON commentLines. The text output below prints only
      // removed and added lines.
      PrintJsonLine({{"version", v.version},
                     {"savedAt", MomentText(v.savedAt)},
                     {"case", CaseJson(v.fields, dates)},
                     {"comment", text},
                     {"changes", ChangesJson(changes)},
                     {"commentLines", LinesJson(lines)}});
    } else {
      std::cout << "版本 " << v.version << "\t" << MomentText(v.savedAt) << "\t"
                << CaseCaption(v.fields) << "\n";
      for (const FieldChange& c : changes)
        std::cout << "  " << c.label << "：" << c.before << " → " << c.after << "\n";
      if (!lines.empty()) std::cout << "  评语：\n";
      for (const DiffLine& l : lines)
        if (l.mark != LineMark::kSame)
          std::cout << "  " << (l.mark == LineMark::kRemoved ? "- " : "+ ") << l.text << "\n";
    }
    // The walk expects the versions newest first. With versions 3, 2 and 1, version 3 is compared
    // with the case now, 2 with 3, and 1 with 2.
    newer = v.fields;
    newerText = text;
  }
  return 0;
}

int RunRevert(const CliContext& ctx, int id, int version, bool json) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  // On failure the store's last message is reported.
  if (!RevertCase(store, id, version)) return Fail(store.LastMessage());
  if (json)
    PrintJson({{"id", id}, {"version", version}});
  else
    std::cout << "已恢复到版本 " << version << "。\n";
  return 0;
}

// Option values are static because the callbacks and ctx.run closures use them after this
// registration lambda has returned. Each callback only stores the work in ctx.run, so the command
// runs after parsing has finished.
CommandRegistrar reg{
    44, [](CLI::App& app, CliContext& ctx) {
      CLI::App* cmd = app.get_subcommand("case");

      auto* trash = cmd->add_subcommand("trash", "回收站：列出、恢复、彻底删除已删除的案例");
      // A positive count makes exactly one of list, restore or purge required.
      trash->require_subcommand(1);
      auto* list = trash->add_subcommand("list", "列出回收站里的案例，最后删除的在前");
      static bool listJson = false;
      AddJsonFlag(list, listJson);
      list->callback([&ctx] { ctx.run = [&ctx] { return RunTrashList(ctx, listJson); }; });

      auto* restore = trash->add_subcommand("restore", "把回收站里的一项恢复为案例，输出它的编号");
      static std::int64_t restoreEntry = 0;
      static bool restoreJson = false;
      restore->add_option("ENTRY", restoreEntry, "回收站的项号（trash list 的第一列）")
          ->required()
          ->check(WholeNumber(1, LLONG_MAX));
      AddJsonFlag(restore, restoreJson);
      restore->callback(
          [&ctx] { ctx.run = [&ctx] { return RunTrashRestore(ctx, restoreEntry, restoreJson); }; });

      auto* purge = trash->add_subcommand(
          "purge", "彻底删除回收站里超过保留天数的案例；给出项号时只删这一项");
      static std::int64_t purgeEntry = 0;
      static bool purgeAll = false;
      static bool purgeJson = false;
      auto* entryOpt =
          purge->add_option("ENTRY", purgeEntry, "回收站的项号")->check(WholeNumber(1, LLONG_MAX));
      // --all and ENTRY exclude each other. With neither given, purge removes only the entries
      // past their keeping time.
      purge->add_flag("--all", purgeAll, "清空回收站")->excludes(entryOpt);
      AddJsonFlag(purge, purgeJson);
      purge->callback([&ctx] {
        ctx.run = [&ctx] { return RunTrashPurge(ctx, purgeEntry, purgeAll, purgeJson); };
      });

      auto* history =
          cmd->add_subcommand("history", "一个案例的历史版本和每次改了什么，最新的在前");
      static int historyId = 0;
      static bool historyJson = false;
      // Any int is accepted here; an id with no case fails later in RunHistory.
      history->add_option("ID", historyId, "案例编号")
          ->required()
          ->check(WholeNumber(INT_MIN, INT_MAX));
      AddJsonFlag(history, historyJson);
      history->callback(
          [&ctx] { ctx.run = [&ctx] { return RunHistory(ctx, historyId, historyJson); }; });

      auto* revert =
          cmd->add_subcommand("revert", "把案例恢复为它的一个历史版本（恢复前的状态另存为新版本）");
      static int revertId = 0;
      static int revertVersion = 0;
      static bool revertJson = false;
      revert->add_option("ID", revertId, "案例编号")
          ->required()
          ->check(WholeNumber(INT_MIN, INT_MAX));
      revert->add_option("VERSION", revertVersion, "版本号（case history 列出的）")
          ->required()
          ->check(WholeNumber(1, INT_MAX));
      AddJsonFlag(revert, revertJson);
      revert->callback([&ctx] {
        ctx.run = [&ctx] { return RunRevert(ctx, revertId, revertVersion, revertJson); };
      });
    }};

}  // namespace
}  // namespace taiyi::cli
