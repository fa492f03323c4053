// taiyi-cli case list | show | add | update | remove | categories: the case store from the
// command line.
#include <climits>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "calendar/date_service.h"
#include "chart/chart_computation.h"
#include "cli/case_json.h"
#include "cli/case_saving.h"
#include "cli/case_store_access.h"
#include "cli/chart_options.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/json_output.h"
#include "cli/stdio_files.h"
#include "cli/user_years.h"
#include "platform/file_util.h"
#include "platform/gbk.h"
#include "store/case_actions.h"
#include "store/case_schema.h"
#include "store/record_base.h"
#include "store/rtf_reader.h"
#include "store/rtf_writer.h"
#include "store/store_messages.h"

namespace taiyi::cli {
namespace {

// The options of `case add` and `case update`: the chart's, the category and the comment.
struct CaseOptions {
  // The Option pointers are kept so that count() can tell an option that was given from one that
  // was left out, even when its value is empty.
  ChartOptions chart;
  std::string category;
  std::string comment;
  std::string commentFile;
  bool json = false;
  CLI::Option* categoryOpt = nullptr;
  CLI::Option* commentOpt = nullptr;
  CLI::Option* commentFileOpt = nullptr;
};

void AddCaseOptions(CLI::App* command, CaseOptions& o) {
  AddRequestOptions(command, o.chart);
  o.categoryOpt = command->add_option("--category", o.category, "案例类别（须是已有的类别）")
                      ->check(Utf8Text());
  o.commentOpt = command->add_option("--comment", o.comment, "评语（纯文本）")->check(Utf8Text());
  o.commentFileOpt =
      command->add_option("--comment-file", o.commentFile, "评语文件 .rtf 或 .txt（- 为标准输入）");
  // --comment and --comment-file exclude each other; this is the only rule set here that ties the
  // two together.
  o.commentOpt->excludes(o.commentFileOpt);
  AddJsonFlag(command, o.json);
}

bool CommentGiven(const CaseOptions& o) {
  return o.commentOpt->count() > 0 || o.commentFileOpt->count() > 0;
}

// The comment of --comment or --comment-file.
bool ReadCommentOption(const CaseOptions& o, CommentTexts& comment, std::string& error) {
  // Without a file, the comment is the --comment text or kEmptyComment. A file named "-" is read
  // from standard input, as the help text says.
  if (o.commentFileOpt->count() == 0) {
    comment = PlainComment(o.commentOpt->count() > 0 ? o.comment : std::string(kEmptyComment));
    return true;
  }
  std::string bytes;
  if (!ReadInputFile(o.commentFile, bytes)) {
    error = "无法读取文件：" + o.commentFile;
    return false;
  }
  if (!LooksLikeRtf(bytes)) {
    // Text that is not RTF and not valid UTF-8 is taken to be GBK and converted before it is
    // stored.
    if (!LooksLikeUtf8(bytes)) bytes = GbkToUtf8(bytes);
    comment = PlainComment(bytes);
    return true;
  }
  // For RTF, the raw bytes are kept as they are, the plain text is extracted and must be UTF-8,
  // and apostrophes are removed from the plain text only.
  comment.rtf = bytes;
  comment.plain = RtfPlainText(bytes);
  if (!IsValidUtf8(comment.plain)) {
    error = kMsgTextNotUtf8 + o.commentFile;
    return false;
  }
  comment.plain = RemoveApostrophes(comment.plain);
  return true;
}

int RunAdd(const CliContext& ctx, const CaseOptions& o) {
  MRecordBase store;
  AppFolder folder;
  // The store is opened before any comment input is read, so a store failure returns 1 without
  // consuming stdin.
  if (!OpenStore(ctx, store, folder)) return 1;
  CommentTexts comment;
  std::string error;
  if (!ReadCommentOption(o, comment, error)) return Fail(error);
  const int id = AddCaseFromOptions(store, folder, o.chart, o.category, comment, error);
  // A negative id means the add failed, and error holds the message.
  if (id < 0) return Fail(error);
  if (o.json)
    PrintJson({{"id", id}});
  else
    std::cout << id << "\n";
  return 0;
}

int RunUpdate(const CliContext& ctx, int id, const CaseOptions& o) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  CommentTexts comment;
  std::string error;
  // A comment is read only when one of the two options was given. Category and comment are passed
  // as pointers only when given, and as null otherwise.
  if (CommentGiven(o) && !ReadCommentOption(o, comment, error)) return Fail(error);
  if (!UpdateCaseFromOptions(store, folder, id, o.chart,
                             o.categoryOpt->count() > 0 ? &o.category : nullptr,
                             CommentGiven(o) ? &comment : nullptr, error))
    return Fail(error);
  if (o.json)
    PrintJson({{"id", id}});
  else
    std::cout << kMsgCaseChangesSaved << '\n';
  return 0;
}

// Option values are function-local statics, because the run lambdas capture only ctx and these
// values must still exist when ctx.run is called. The case command requires exactly one
// subcommand.
CommandRegistrar reg{
    40, [](CLI::App& app, CliContext& ctx) {
      auto* cmd = app.add_subcommand("case", "案例库：列出、查看、增加、修改、删除案例，类别");
      cmd->require_subcommand(1);

      auto* list = cmd->add_subcommand("list", "列出案例，最新的在前");
      static int limit = 0;
      static bool listJson = false;
      // A limit of 0 lists every case.
      list->add_option("--limit", limit, "至多列出这么多个案例（0 为全部）")
          ->check(WholeNumber(0, INT_MAX));
      AddJsonFlag(list, listJson);
      list->callback([&ctx] {
        ctx.run = [&ctx] {
          MRecordBase store;
          AppFolder folder;
          if (!OpenStore(ctx, store, folder)) return 1;
          MYiDateEx dates;
          std::vector<int> ids;
          if (!store.CaseIds(ids, true, limit)) return Fail(store.LastMessage());
          ForEachCase(store, ids, [&](const TRecordData& r) {
            if (listJson)
              PrintJsonLine(CaseJson(r, dates));
            else
              std::cout << r.id << "\t" << CaseCaption(r) << "\n";
          });
          return 0;
        };
      });

      auto* show = cmd->add_subcommand("show", "一个案例的全部字段和评语");
      static int showId = 0;
      static bool json = false;
      show->add_option("ID", showId, "案例编号")->required()->check(WholeNumber(INT_MIN, INT_MAX));
      AddJsonFlag(show, json);
      show->callback([&ctx] {
        ctx.run = [&ctx] {
          MRecordBase store;
          AppFolder folder;
          if (!OpenStore(ctx, store, folder)) return 1;
          TRecordData r;
          CaseComment comment;
          std::string path;
          if (!ShowCase(store, showId, r, comment, path)) return Fail(kMsgNoSuchCase);
          MYiDateEx dates;
          const Json j = ShownCaseJson(r, comment, dates);
          if (json) {
            PrintJson(j);
          } else {
            // Text output prints each JSON key with its value: strings appear without quotes and
            // other values as JSON text.
            for (const auto& [key, value] : j.items())
              std::cout << key << ": "
                        << (value.is_string() ? value.get<std::string>() : JsonText(value)) << "\n";
          }
          return 0;
        };
      });

      auto* add = cmd->add_subcommand("add", "存入一个新案例，输出它的编号");
      static CaseOptions addOptions;
      AddCaseOptions(add, addOptions);
      // The category is required only for add; update changes it only when --category is given.
      addOptions.categoryOpt->required();
      add->callback([&ctx] { ctx.run = [&ctx] { return RunAdd(ctx, addOptions); }; });

      auto* update = cmd->add_subcommand("update", "修改一个案例中给出的字段");
      static CaseOptions updateOptions;
      static int updateId = 0;
      update->add_option("ID", updateId, "案例编号")
          ->required()
          ->check(WholeNumber(INT_MIN, INT_MAX));
      AddCaseOptions(update, updateOptions);
      update->callback(
          [&ctx] { ctx.run = [&ctx] { return RunUpdate(ctx, updateId, updateOptions); }; });

      auto* remove = cmd->add_subcommand("remove", "删除一个案例和它的评语文件");
      static int removeId = 0;
      remove->add_option("ID", removeId, "案例编号")
          ->required()
          ->check(WholeNumber(INT_MIN, INT_MAX));
      remove->callback([&ctx] {
        ctx.run = [&ctx] {
          MRecordBase store;
          AppFolder folder;
          if (!OpenStore(ctx, store, folder)) return 1;
          TRecordData record;
          // Loading the case first makes a missing id report kMsgNoSuchCase instead of the store's
          // delete message.
          if (!store.LoadCase(removeId, record)) return Fail(kMsgNoSuchCase);
          return DeleteCase(store, removeId) ? 0 : Fail(store.LastMessage());
        };
      });

      auto* categories = cmd->add_subcommand("categories", "列出类别，或用 --set 设定新的类别表");
      static std::vector<std::string> names;
      static bool categoriesJson = false;
      categories->add_option("--set", names, "新的类别表，按顺序")->check(Utf8Text());
      AddJsonFlag(categories, categoriesJson);
      categories->callback([&ctx] {
        ctx.run = [&ctx] {
          MRecordBase store;
          AppFolder folder;
          if (!OpenStore(ctx, store, folder)) return 1;
          // --set replaces the whole category table in the given order; without it, the current
          // table is printed.
          if (!names.empty()) return store.SaveCategories(names) ? 0 : Fail(store.LastMessage());
          std::vector<std::string> list;
          if (!store.LoadCategories(list)) return Fail(store.LastMessage());
          for (const std::string& name : list) {
            if (categoriesJson)
              PrintJsonLine({{"category", name}});
            else
              std::cout << name << "\n";
          }
          return 0;
        };
      });
    }};

}  // namespace
}  // namespace taiyi::cli
