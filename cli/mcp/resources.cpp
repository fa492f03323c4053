/*
 * Answers the protocol's resource requests from the case store and the analysis texts.
 * ListResources pages through one virtual list by index: entry 0 is the categories, then every
 * case, then each star and ju text that has content. The cursor it hands back is the decimal index
 * of the next entry. ReadResource picks a handler by the address's prefix: categories from the
 * store, a case through CaseContents (its fields, its comment and a chart computed from the
 * folder's settings), or a ju or star text from the text writer. Reads of categories and cases
 * open the case store again on every call, and an address that no handler takes throws
 * ResourceMissing.
 */
#include "cli/mcp/resources.h"

#include <charconv>
#include <climits>

#include "chart/deity_positions.h"
#include "chart/ju_texts.h"
#include "chart/star_texts.h"
#include "cli/case_json.h"
#include "cli/case_store_access.h"
#include "cli/chart_run.h"
#include "store/case_actions.h"
#include "store/store_messages.h"

namespace taiyi::cli::mcp {
namespace {

// Entries per page of resources/list, so each nextCursor is the previous start plus 100 unless the
// list ends sooner.
constexpr std::size_t kPageSize = 100;
constexpr char kCategoriesUri[] = "taiyi://categories";
constexpr char kCasePrefix[] = "taiyi://case/";
constexpr char kStarPrefix[] = "taiyi://star/";
constexpr char kJuPrefix[] = "taiyi://ju/";

Json Entry(const std::string& uri, const std::string& name, const std::string& description,
           const char* mimeType) {
  return {{"uri", uri}, {"name", name}, {"description", description}, {"mimeType", mimeType}};
}

// The lines of a star's section and of its grade section.
std::string StarText(const StarTexts& stars, std::string_view key) {
  // Reads the section named key, then the section key + "_Grade" (for example WuFu, then
  // WuFu_Grade), one numbered line at a time from 1. The first empty line ends a section. An empty
  // result means neither section had lines, and callers treat that as no text.
  std::string text;
  for (const std::string suffix : {"", "_Grade"}) {
    const std::string section = std::string(key) + suffix;
    for (int n = 1;; ++n) {
      const std::string_view line = stars.StarLine(section, n);
      if (line.empty()) break;
      text.append(line).append("\n");
    }
  }
  return text;
}

// The ju numbers 1001 … 1072 (阳遁) and 1801 … 1872 (阴遁).
std::vector<int> JuNumbers() {
  std::vector<int> numbers;
  for (const bool yang : {true, false})
    for (int ju = 1; ju <= 72; ++ju) numbers.push_back(JuTextNumber(yang, ju));
  return numbers;
}

// number < 1800 picks 阳遁, and number % 100 is the ju within it, so 1805 gives 阳遁5局 and 1872 gives
// 阴遁72局.
std::string JuName(int number) {
  return std::string(number < 1800 ? "阳遁" : "阴遁") + std::to_string(number % 100) + "局";
}

// The star and ju texts, listed after the cases.
std::vector<Json> TextEntries(const ToolContext& context) {
  std::vector<Json> entries;
  // Only deities whose star text is non-empty are listed, which matches ReadResource refusing the
  // same empty texts.
  for (DeityCode code = 0; code < kDeityCount; ++code) {
    const std::string_view key = StarKey(code);
    if (StarText(context.texts.Stars(), key).empty()) continue;
    entries.push_back(Entry(kStarPrefix + std::string(key), std::string(DeityFullName(code)),
                            "星神文字（分析所引）", "text/plain"));
  }
  // Ju numbers with no text are left out of the list.
  for (const int number : JuNumbers()) {
    if (context.texts.Ju().Text(number).empty()) continue;
    entries.push_back(Entry(kJuPrefix + std::to_string(number), JuName(number),
                            "局文（命局摘要所引）", "text/plain"));
  }
  return entries;
}

// The number after a prefix, or nothing when the rest is no whole positive number.
std::optional<int> NumberAfter(const std::string& uri, std::string_view prefix) {
  // rfind(prefix, 0) is 0 only when the address starts with the prefix.
  if (uri.rfind(prefix, 0) != 0) return std::nullopt;
  const char* first = uri.data() + prefix.size();
  const char* last = uri.data() + uri.size();
  int value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last || *first == '-' || value < 1)
    return std::nullopt;
  return value;
}

Json TextContents(const std::string& uri, const char* mimeType, const std::string& text) {
  return {{"contents", Json::array({{{"uri", uri}, {"mimeType", mimeType}, {"text", text}}})}};
}

// The case document, with the chart built without command-line options: the settings come from the
// folder alone.
Json CaseContents(const ToolContext& context, const std::string& uri, int id) {
  MRecordBase store;
  OpenCaseStore(context.folder, store);
  TRecordData record;
  CaseComment comment;
  std::string commentPath, error;
  // An unknown id is a missing resource, not a caller error.
  if (!ShowCase(store, id, record, comment, commentPath)) throw ResourceMissing(kMsgNoSuchCase);
  Json doc = ShownCaseJson(record, comment, context.dates);
  ChartOptions noFlow;
  ChartSettings settings;
  ChartRun run;
  // When the settings or the chart cannot be made, the case is still returned, with chart set to
  // null and chartError holding the message.
  if (!ReadSettingsWithOverrides(noFlow, context.folder, settings, error) ||
      !MakeChartRun(record, settings, noFlow, context.dates, run, error)) {
    doc["chart"] = nullptr;
    doc["chartError"] = error;
  } else {
    ChartTexts texts;
    context.texts.Write(run.result.chart, context.dates, texts);
    doc["chart"] = ChartDocument(run, texts);
  }
  return TextContents(uri, "application/json", JsonText(doc));
}

}  // namespace

Json ListResources(const ToolContext& context, const std::string& cursor) {
  std::size_t start = 0;
  // An empty cursor means the first page. Any cursor that is not an unsigned whole number with
  // nothing after it is refused.
  if (!cursor.empty()) {
    const auto [end, ec] = std::from_chars(cursor.data(), cursor.data() + cursor.size(), start);
    if (ec != std::errc() || end != cursor.data() + cursor.size())
      throw ToolError("无效的 cursor: " + cursor);
  }
  // The list is the categories, the cases (newest first), then the texts; a page is the
  // entries start … start + kPageSize of it.
  MRecordBase store;
  OpenCaseStore(context.folder, store);
  std::vector<int> ids;
  if (!store.CaseIds(ids, true)) throw ToolError(store.LastMessage());
  const std::vector<Json> texts = TextEntries(context);
  // Index layout: 0 is the categories, 1 … ids.size() are the cases (index i is ids[i - 1]), and
  // the texts follow. For example, with 150 cases and 20 texts, total is 171. The first page
  // covers 0 … 99 and gives nextCursor "100". The second page covers the cases at indices 100 …
  // 150, then texts[0 … 19] at indices 151 … 170.
  const std::size_t total = 1 + ids.size() + texts.size();
  const std::size_t end = std::min(total, start + kPageSize);
  Json page = Json::array();
  if (start == 0)
    page.push_back(Entry(kCategoriesUri, "类别", "案例库的类别表", "application/json"));
  std::vector<int> pageIds;
  // Starting at max(start, 1) skips index 0, which is the categories. The i <= ids.size() test
  // stops at the last case.
  for (std::size_t i = std::max<std::size_t>(start, 1); i < end && i <= ids.size(); ++i)
    pageIds.push_back(ids[i - 1]);
  // Only the page's cases are loaded, to get their captions.
  ForEachCase(store, pageIds, [&](const TRecordData& r) {
    page.push_back(Entry(kCasePrefix + std::to_string(r.id), CaseCaption(r),
                         "案例：字段、命盘与批注", "application/json"));
  });
  // Index i maps to texts[i - 1 - ids.size()]. A start past total gives an empty page with no
  // nextCursor.
  for (std::size_t i = std::max(start, 1 + ids.size()); i < end; ++i)
    page.push_back(texts[i - 1 - ids.size()]);
  Json result = {{"resources", std::move(page)}};
  if (end < total) result["nextCursor"] = std::to_string(end);
  return result;
}

Json ResourceTemplates() {
  Json list = Json::array();
  list.push_back(
      {{"uriTemplate", "taiyi://case/{id}"},
       {"name", "案例"},
       {"description", "一个案例：全部字段、命盘（同 taiyi-cli chart --case ID --json）与批注"},
       {"mimeType", "application/json"}});
  list.push_back({{"uriTemplate", "taiyi://star/{key}"},
                  {"name", "星神文字"},
                  {"description", "一个星神的分析文字，key 如 WuFu、WenChang"},
                  {"mimeType", "text/plain"}});
  list.push_back({{"uriTemplate", "taiyi://ju/{number}"},
                  {"name", "局文"},
                  {"description", "一局的局文：阳遁 1001-1072，阴遁 1801-1872"},
                  {"mimeType", "text/plain"}});
  return {{"resourceTemplates", std::move(list)}};
}

Json ReadResource(const ToolContext& context, const std::string& uri) {
  if (uri == kCategoriesUri) {
    MRecordBase store;
    OpenCaseStore(context.folder, store);
    std::vector<std::string> list;
    if (!store.LoadCategories(list)) throw ToolError(store.LastMessage());
    return TextContents(uri, "application/json", JsonText(Json{{"categories", list}}));
  }
  // A case address whose rest is not a positive number falls through to the final not-found error.
  if (const std::optional<int> id = NumberAfter(uri, kCasePrefix))
    return CaseContents(context, uri, *id);
  if (const std::optional<int> number = NumberAfter(uri, kJuPrefix)) {
    const std::string_view text = context.texts.Ju().Text(*number);
    // Any number with no ju text, including numbers outside both ranges, is a missing resource.
    if (text.empty()) throw ResourceMissing("没有这一局的局文：" + uri);
    return TextContents(uri, "text/plain", std::string(text));
  }
  if (uri.rfind(kStarPrefix, 0) == 0) {
    const std::string key = uri.substr(std::string_view(kStarPrefix).size());
    // Only a key equal to some deity's StarKey is looked up. Other section names, and deities with
    // empty text, end in ResourceMissing.
    for (DeityCode code = 0; code < kDeityCount; ++code)
      if (StarKey(code) == key) {
        const std::string text = StarText(context.texts.Stars(), key);
        if (!text.empty()) return TextContents(uri, "text/plain", text);
      }
    throw ResourceMissing("没有这个星神的文字：" + uri);
  }
  throw ResourceMissing("没有这个资源：" + uri);
}

}  // namespace taiyi::cli::mcp
