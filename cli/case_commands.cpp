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
  o.commentOpt->excludes(o.commentFileOpt);
  AddJsonFlag(command, o.json);
}

bool CommentGiven(const CaseOptions& o) {
  return o.commentOpt->count() > 0 || o.commentFileOpt->count() > 0;
}

// The comment as its file holds it (RTF) and as plain text without apostrophes.
bool ReadCommentOption(const CaseOptions& o, std::string& rtf, std::string& plain,
                       std::string& error) {
  if (o.commentFileOpt->count() > 0) {
    std::string bytes;
    if (!ReadInputFile(o.commentFile, bytes)) {
      error = "无法读取文件: " + o.commentFile;
      return false;
    }
    if (LooksLikeRtf(bytes)) {
      rtf = bytes;
      plain = RtfPlainText(bytes);
      if (!IsValidUtf8(plain)) {
        error = kMsgTextNotUtf8 + o.commentFile;
        return false;
      }
    } else {
      if (!LooksLikeUtf8(bytes)) bytes = GbkToUtf8(bytes);
      plain = bytes;
      rtf = PlainTextToRtf(bytes);
    }
  } else {
    plain = o.commentOpt->count() > 0 ? o.comment : std::string(kEmptyComment);
    rtf = PlainTextToRtf(plain);
  }
  plain = RemoveApostrophes(plain);
  return true;
}

// The category must be one of the stored list, as the category chooser offers.
bool CheckCategory(MRecordBase& store, const std::string& category, std::string& error) {
  std::vector<std::string> list;
  if (!store.LoadCategories(list)) {
    error = store.LastMessage();
    return false;
  }
  for (const std::string& name : list)
    if (name == category) return true;
  error = "没有这个类别：" + category + "（taiyi-cli case categories 列出全部类别）";
  return false;
}

// A case is saved only when its chart can be made, as the main window saves a chart on screen.
bool CheckChart(const TRecordData& record, const ChartOptions& chart, const AppFolder& folder,
                std::string& error) {
  ChartSettings settings;
  if (!ReadSettingsWithOverrides(chart, folder, settings, error)) return false;
  MYiDateEx dates;
  const ChartResult result = ComputeChart(record, settings, dates);
  if (!result.ok) error = result.error;
  return result.ok;
}

int RunAdd(const CliContext& ctx, const CaseOptions& o) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  TRecordData record;
  std::string error, rtf, plain;
  if (!ApplyRequestOptions(o.chart, folder, false, record, error)) return Fail(error);
  if (!CheckChart(record, o.chart, folder, error)) return Fail(error);
  if (!CheckCategory(store, o.category, error)) return Fail(error);
  if (!ReadCommentOption(o, rtf, plain, error)) return Fail(error);
  std::string commentPath;
  const int id = SaveNewCase(store, record, o.category, rtf, plain, commentPath);
  if (id < 0) return Fail(store.LastMessage());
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
  TRecordData record;
  CaseComment comment;
  std::string commentPath, error, rtf, plain;
  if (!ShowCase(store, id, record, comment, commentPath)) return Fail("没有这个案例！");
  if (!ApplyRequestOptions(o.chart, folder, true, record, error)) return Fail(error);
  if (!CheckChart(record, o.chart, folder, error)) return Fail(error);
  if (o.categoryOpt->count() > 0) {
    if (!CheckCategory(store, o.category, error)) return Fail(error);
    record.className = o.category;
  }
  if (CommentGiven(o)) {
    if (!ReadCommentOption(o, rtf, plain, error)) return Fail(error);
  } else {
    // The comment stays: its file is written back as it was.
    plain = record.remarkText;
    rtf = comment.isRichText ? comment.text : PlainTextToRtf(comment.text);
  }
  if (!SaveCaseChanges(store, id, record, rtf, plain, commentPath))
    return Fail(store.LastMessage());
  if (o.json)
    PrintJson({{"id", id}});
  else
    std::cout << "已保存编辑后的命例。\n";
  return 0;
}

CommandRegistrar reg{
    40, [](CLI::App& app, CliContext& ctx) {
      auto* cmd = app.add_subcommand("case", "案例库：列出、查看、增加、修改、删除案例，类别");
      cmd->require_subcommand(1);

      auto* list = cmd->add_subcommand("list", "列出案例，最新的在前");
      static int limit = 0;
      static bool listJson = false;
      list->add_option("--limit", limit, "至多列出这么多个案例（0 为全部）")
          ->check(WholeNumber(0, INT_MAX));
      AddJsonFlag(list, listJson);
      list->callback([&ctx] {
        ctx.run = [&ctx] {
          MRecordBase store;
          AppFolder folder;
          if (!OpenStore(ctx, store, folder)) return 1;
          TRecordData r;
          MYiDateEx dates;
          store.Connect();
          std::vector<int> ids;
          if (!store.CaseIds(ids, true, limit)) {
            store.Disconnect();
            return Fail(store.LastMessage());
          }
          for (const int id : ids) {
            if (!store.LoadCaseInBatch(id, r)) continue;
            if (listJson)
              PrintJsonLine(CaseJson(r, dates));
            else
              std::cout << id << "\t" << CaseCaption(r) << "\n";
          }
          store.Disconnect();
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
          if (!ShowCase(store, showId, r, comment, path)) return Fail("没有这个案例！");
          const std::string text = comment.isRichText ? RtfPlainText(comment.text) : comment.text;
          MYiDateEx dates;
          Json j = CaseJson(r, dates);
          j["comment"] = text;
          if (json) {
            PrintJson(j);
          } else {
            for (auto& [key, value] : j.items())
              std::cout << key << ": "
                        << (value.is_string() ? value.get<std::string>() : JsonText(value)) << "\n";
          }
          return 0;
        };
      });

      auto* add = cmd->add_subcommand("add", "存入一个新案例，输出它的编号");
      static CaseOptions addOptions;
      AddCaseOptions(add, addOptions);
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
          if (!store.LoadCase(removeId, record)) return Fail("没有这个案例！");
          return DeleteCase(store, removeId, "") ? 0 : Fail(store.LastMessage());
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
