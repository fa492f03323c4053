// taiyi-cli case dump | load: the archive as data.  dump writes every case (all fields, the
// category, the comment as plain text and as RTF, the judgements) as JSON Lines or CSV; load
// adds the cases of a JSON Lines dump with new ids, comment files and judgements.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "calendar/date_service.h"
#include "cli/case_json.h"
#include "cli/case_store_access.h"
#include "cli/command_registry.h"
#include "cli/every_core.h"
#include "cli/input_checks.h"
#include "cli/judgement_json.h"
#include "cli/stdio_files.h"
#include "platform/file_util.h"
#include "platform/gbk.h"
#include "store/case_actions.h"
#include "store/case_judgements.h"
#include "store/comment_file.h"
#include "store/record_base.h"
#include "store/rtf_reader.h"
#include "store/rtf_writer.h"
#include "store/statistics_export.h"

namespace taiyi::cli {
namespace {

// RTF keeps 8-bit text as \'xx escapes as well as raw bytes; a file holding raw bytes that
// are not UTF-8 is written with escapes so that the JSON text carries it unchanged.
std::string RtfAsUtf8(const std::string& bytes) {
  if (IsValidUtf8(bytes)) return bytes;
  std::string out;
  char escape[8];
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(escape, sizeof escape, "\\'%02x", c);
      out += escape;
    }
  }
  return out;
}

// The CSV field of a JSON value (RFC 4180): texts as they are, null empty, the rest as JSON.
std::string CsvField(const Json& value) {
  std::string text = value.is_string() ? value.get<std::string>()
                     : value.is_null() ? std::string()
                                       : JsonText(value);
  return CsvQuoted(text);
}

// The output of one case: its JSON line or CSV row (and the CSV header when asked for).
std::string DumpLine(const TRecordData& r, const std::string& commentPath,
                     const std::vector<Judgement>& judgements, bool csv, MYiDateEx& dates,
                     std::string* header) {
  Json doc = CaseJson(r, dates);
  std::string rtf;
  if (!r.remarkFile.empty() && ReadCommentFile(commentPath, rtf)) {
    doc["comment"] = RtfPlainText(rtf);
    doc["commentRtf"] = RtfAsUtf8(rtf);
  } else {
    doc["comment"] = r.remarkText;
    doc["commentRtf"] = nullptr;
  }
  doc["judgements"] = JsonArray(judgements.size());
  for (const Judgement& j : judgements) doc["judgements"].push_back(JudgementJson(j));
  if (header) {
    for (const auto& [key, value] : doc.items())
      header->append(header->empty() ? "" : ",").append(key);
    *header += "\r\n";
  }
  if (!csv) return JsonText(doc) + '\n';
  std::string out;
  bool first = true;
  for (const auto& [key, value] : doc.items()) {
    if (!first) out += ',';
    first = false;
    out += CsvField(value);
  }
  return out + "\r\n";
}

// Cases are read from the store in blocks on this thread; their comment files, RTF and
// JSON, the larger part of the work, are made on every core and written in id order.
constexpr std::size_t kDumpBlock = 2048;

int RunDump(const CliContext& ctx, const std::string& format,
            const std::vector<std::string>& categories) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  if (const std::string missing = MissingCategory(store, categories); !missing.empty())
    return Fail(missing);
  const bool csv = format == "csv";
  EveryCore cores;
  std::vector<TRecordData> records;
  std::vector<std::string> paths, lines;
  std::string header;
  bool wantHeader = csv;
  store.Connect();
  // The judgements of every case, read at once: a dump holds all of them.
  std::vector<Judgement> all;
  if (!LoadAllJudgements(store, all)) return Fail(store.LastMessage());
  std::map<int, std::vector<Judgement>> judgements;
  for (Judgement& j : all) judgements[j.caseId].push_back(std::move(j));
  const std::vector<Judgement> none;
  const int last = store.PrimaryId();
  for (int id = 1; id <= last;) {
    records.clear();
    paths.clear();
    TRecordData r;
    for (; id <= last && records.size() < kDumpBlock; ++id) {
      if (!store.LoadCaseInBatch(id, r)) continue;
      if (!categories.empty() &&
          std::find(categories.begin(), categories.end(), r.className) == categories.end())
        continue;
      paths.push_back(store.CommentPath(r));
      records.push_back(std::move(r));
    }
    lines.assign(records.size(), {});
    cores.ForEach(records.size(), [&](std::size_t i, MYiDateEx& dates) {
      const auto own = judgements.find(records[i].id);
      lines[i] = DumpLine(records[i], paths[i], own == judgements.end() ? none : own->second, csv,
                          dates, i == 0 && wantHeader ? &header : nullptr);
    });
    if (wantHeader && !records.empty()) {
      std::fwrite(header.data(), 1, header.size(), stdout);
      wantHeader = false;
    }
    for (const std::string& line : lines) std::fwrite(line.data(), 1, line.size(), stdout);
  }
  store.Disconnect();
  std::fflush(stdout);
  return 0;
}

// One case of a dump, ready to add.
struct LoadedCase {
  TRecordData record;
  std::string rtf;
  std::string plain;
  std::vector<Judgement> judgements;
};

// The judgements of a dumped case ("judgements", absent in older dumps).
bool ReadJudgements(const nlohmann::json& doc, std::vector<Judgement>& out, std::string& error) {
  const auto list = doc.find("judgements");
  if (list == doc.end() || list->is_null()) return true;
  if (!list->is_array()) {
    error = "字段 judgements 应为数组";
    return false;
  }
  for (const auto& item : *list)
    if (!JudgementFromJson(item, out.emplace_back(), error)) return false;
  return true;
}

int RunLoad(const CliContext& ctx, const std::string& path, bool json) {
  std::string bytes;
  if (!ReadInputFile(path, bytes)) return Fail("无法读取文件：" + path);
  // Every line is read and checked before the first case is added: a bad dump adds nothing.
  std::vector<LoadedCase> cases;
  std::vector<std::string> problems;
  MYiDateEx dates;
  std::size_t number = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view line(bytes.data() + start, end - start);
    start = end + 1;
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::string where = "第 " + std::to_string(number) + " 行：";
    const nlohmann::json doc = nlohmann::json::parse(line, nullptr, false);
    LoadedCase c;
    std::string error, notice;
    if (doc.is_discarded()) {
      error = "不是有效的 JSON 对象";
    } else if (CaseFromJson(doc, c.record, dates, error, notice) &&
               ReadJudgements(doc, c.judgements, error)) {
      if (!notice.empty()) std::cerr << where << notice << "\n";
      const auto rtf = doc.find("commentRtf");
      c.plain = c.record.remarkText;
      if (rtf != doc.end() && rtf->is_string()) {
        c.rtf = rtf->get<std::string>();
      } else {
        const auto comment = doc.find("comment");
        c.rtf = PlainTextToRtf(comment != doc.end() && comment->is_string()
                                   ? comment->get<std::string>()
                                   : c.record.remarkText);
      }
      cases.push_back(std::move(c));
      continue;
    }
    problems.push_back(where + error);
  }
  if (!problems.empty()) {
    for (const std::string& p : problems) std::cerr << p << "\n";
    return Fail("没有载入任何命例。");
  }

  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  // A category the store does not list yet is added to the list.
  std::vector<std::string> list;
  if (!store.LoadCategories(list)) return Fail(store.LastMessage());
  bool listChanged = false;
  for (const LoadedCase& c : cases)
    if (std::find(list.begin(), list.end(), c.record.className) == list.end()) {
      list.push_back(c.record.className);
      listChanged = true;
    }
  if (listChanged && !store.SaveCategories(list)) return Fail(store.LastMessage());

  // All cases under one write lock, committed in chunks, each with its comment file.
  std::vector<MRecordBase::NewCase> added;
  added.reserve(cases.size());
  for (LoadedCase& c : cases) {
    c.record.remarkText = RemoveApostrophes(c.plain);
    added.push_back({std::move(c.record), std::move(c.rtf)});
  }
  const int count = store.AddCasesWithComments(added);
  Json ids = Json::array();
  std::vector<Judgement> judgements;
  for (int i = 0; i < count; ++i) {
    ids.push_back(added[i].record.id);
    for (Judgement& j : cases[i].judgements) {
      j.caseId = added[i].record.id;
      judgements.push_back(std::move(j));
    }
  }
  if (count < static_cast<int>(added.size())) {
    std::cerr << "已载入 " << ids.size() << " 个命例。\n";
    return Fail(store.LastMessage());
  }
  if (!AddJudgements(store, judgements)) {
    std::cerr << "已载入 " << ids.size() << " 个命例，但没有载入它们的判断。\n";
    return Fail(store.LastMessage());
  }
  if (json)
    PrintJson({{"count", ids.size()}, {"ids", ids}});
  else
    std::cout << "已载入 " << ids.size() << " 个命例。\n";
  return 0;
}

CommandRegistrar reg{
    43, [](CLI::App& app, CliContext& ctx) {
      CLI::App* cmd = app.get_subcommand("case");

      auto* dump = cmd->add_subcommand("dump", "把全部案例连同评语写到标准输出");
      static std::string format = "jsonl";
      static std::vector<std::string> categories;
      dump->add_option("--format", format, "jsonl（默认）或 csv")->check(OneOf({"jsonl", "csv"}));
      dump->add_option("--category", categories, "只要这个类别的案例（可重复）");
      dump->callback([&ctx] { ctx.run = [&ctx] { return RunDump(ctx, format, categories); }; });

      auto* load = cmd->add_subcommand("load", "载入 case dump 写出的 JSON Lines 案例（用新编号）");
      static std::string file;
      static bool json = false;
      load->add_option("FILE", file, "案例文件（- 为标准输入）")->required();
      AddJsonFlag(load, json);
      load->callback([&ctx] { ctx.run = [&ctx] { return RunLoad(ctx, file, json); }; });
    }};

}  // namespace
}  // namespace taiyi::cli
