// taiyi-cli case backups | audit: the automatic backups of the store, and the check of every
// stored chart against the fingerprint kept when it was saved.
#include <iostream>
#include <string>

#include "cli/case_store_access.h"
#include "cli/command_registry.h"
#include "cli/json_output.h"
#include "store/automatic_backup.h"
#include "store/chart_audit.h"
#include "store/record_base.h"

namespace taiyi::cli {
namespace {

// The backups and audit subcommands both bind their --json flag to this one file-level variable.
bool safetyJson = false;

int RunBackups(const CliContext& ctx) {
  AppFolder folder;
  if (!PrepareFolder(ctx, folder)) return 1;
  // AutoBackupFolder gives an empty path when automatic backups are switched off in set.ini. That
  // case is reported as a failure that names the setting.
  const std::string root = AutoBackupFolder(folder.root);
  if (root.empty()) return Fail("自动备份已关闭（dat/set.ini 的 [backup] off=1）。");
  // Each backup is printed as one tab-separated text line or one four-field JSON line. An empty
  // list prints nothing and still returns 0.
  for (const AutoBackupInfo& b : ListAutomaticBackups(root)) {
    if (safetyJson)
      PrintJsonLine(JsonObject(4)
                        .Add("folder", b.folder)
                        .Add("made", BackupMomentText(b.made))
                        .Add("cases", b.caseCount)
                        .Add("reason", b.reason));
    else
      std::cout << BackupMomentText(b.made) << "\t" << b.caseCount << " 个案例\t" << b.reason
                << "\t" << b.folder << "\n";
  }
  return 0;
}

// Produces one object with the checked and fingerprinted counts and two arrays. In "changed", each
// case carries its list of fields with before and after values; in "failed", each case carries its
// error.
Json AuditJson(const AuditReport& report) {
  Json changed = JsonArray(report.changed.size());
  for (const AuditEntry& e : report.changed) {
    Json fields = JsonArray(e.changes.size());
    for (const FieldChange& c : e.changes)
      fields.push_back(
          JsonObject(3).Add("field", c.field).Add("before", c.before).Add("after", c.after));
    changed.push_back(JsonObject(4)
                          .Add("id", e.id)
                          .Add("name", e.name)
                          .Add("version", e.version)
                          .Add("changes", std::move(fields)));
  }
  Json failed = JsonArray(report.failed.size());
  for (const AuditEntry& e : report.failed)
    failed.push_back(JsonObject(3).Add("id", e.id).Add("name", e.name).Add("error", e.error));
  return JsonObject(4)
      .Add("checked", report.checked)
      .Add("fingerprinted", report.fingerprinted)
      .Add("changed", std::move(changed))
      .Add("failed", std::move(failed));
}

int RunAudit(const CliContext& ctx) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  AuditReport report;
  // Only a failure of the audit as a whole ends the command. Charts that fail one by one are
  // collected in report.failed and printed with the rest.
  if (!AuditCharts(store, report)) return Fail(store.LastMessage());
  if (safetyJson) {
    PrintJson(AuditJson(report));
    return 0;
  }
  std::cout << AuditReportText(report);
  return 0;
}

// Hangs backups and audit under the existing case subcommand. If get_subcommand throws because
// case is absent, neither command is added and registration simply returns.
CommandRegistrar reg{42, [](CLI::App& app, CliContext& ctx) {
                       CLI::App* cmd = nullptr;
                       try {
                         cmd = app.get_subcommand("case");
                       } catch (const CLI::Error&) {
                         return;
                       }
                       auto* backups =
                           cmd->add_subcommand("backups", "列出自动备份（日期、案例数、原因）");
                       AddJsonFlag(backups, safetyJson);
                       backups->callback([&ctx] { ctx.run = [&ctx] { return RunBackups(ctx); }; });
                       auto* audit = cmd->add_subcommand(
                           "audit", "核对星盘：重新起每个案例的盘，列出与保存时不同的案例");
                       AddJsonFlag(audit, safetyJson);
                       audit->callback([&ctx] { ctx.run = [&ctx] { return RunAudit(ctx); }; });
                     }};

}  // namespace
}  // namespace taiyi::cli
