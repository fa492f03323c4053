/*
 * Compares two versions of a case. ChangedFields lists the labelled fields whose stored values
 * differ, with sex and calendar shown as words. DiffLines marks each line of two texts as same,
 * removed or added. It trims the common head and tail, fills a longest-common-lines table for the
 * middle and walks it from the top; a middle too large for the table shows as all removed, then
 * all added.
 */
#include "store/version_diff.h"

#include <algorithm>
#include <cstdint>

namespace taiyi {

namespace {

// Beyond this many cells of the common-line table the middle of two long, very different
// texts is shown as all removed and all added.
constexpr std::size_t kMaxTableCells = 4'000'000;

// Splits on '\n' only. A trailing newline adds no empty last line, so "a\n" and "a" both give one
// line, "a\n\nb" gives three, and an empty text gives none.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string SexText(const TRecordData& r) {
  return r.male ? "男" : "女";
}

std::string CalendarText(const TRecordData& r) {
  if (!r.lunar) return "公历";
  return r.leapMonth ? "农历闰月" : "农历";
}

}  // namespace

std::vector<FieldChange> ChangedFields(const TRecordData& before, const TRecordData& after) {
  const std::vector<SqlValue> a = CaseToValues(before);
  const std::vector<SqlValue> b = CaseToValues(after);
  struct Field {
    CaseColumn column;
    const char* label;
  };
  static constexpr Field kFields[] = {{kColName, "姓名"},        {kColSex, "性别"},
                                      {kColClassName, "类别"},   {kColDateY, "年"},
                                      {kColDateNum, "月日时分"}, {kColDateStyle, "历法"},
                                      {kColAddrInd, "地点编号"}, {kColAddrName, "地点"},
                                      {kColAddrNum, "经纬度"},   {kColTag1, "盘式"}};
  std::vector<FieldChange> changes;
  for (const Field& field : kFields) {
    // Compares the stored column values. For sex and calendar the recorded flags are then reworded
    // as 男/女 and 公历/农历/农历闰月 instead of the raw column text.
    if (a[field.column] == b[field.column]) continue;
    FieldChange change{field.label, a[field.column].ToText(), b[field.column].ToText()};
    if (field.column == kColSex) change = {field.label, SexText(before), SexText(after)};
    if (field.column == kColDateStyle)
      change = {field.label, CalendarText(before), CalendarText(after)};
    changes.push_back(std::move(change));
  }
  return changes;
}

std::vector<DiffLine> DiffLines(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> a = Lines(before), b = Lines(after);
  // The common head and tail need no table.
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  // Tail stops short of the head, so no line is counted twice. For example, a=[x] and b=[x,x] give
  // head 1, tail 0, n=0 and m=1.
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const std::size_t n = a.size() - head - tail, m = b.size() - head - tail;
  std::vector<DiffLine> lines;
  for (std::size_t i = 0; i < head; ++i) lines.push_back({LineMark::kSame, std::string(a[i])});
  const auto removed = [&](std::size_t i) {
    lines.push_back({LineMark::kRemoved, std::string(a[head + i])});
  };
  const auto added = [&](std::size_t j) {
    lines.push_back({LineMark::kAdded, std::string(b[head + j])});
  };
  // For example, two 2000-line middles need 2001×2001 = 4,004,001 cells, which is over the limit,
  // so the fallback is used.
  if ((n + 1) * (m + 1) > kMaxTableCells) {
    for (std::size_t i = 0; i < n; ++i) removed(i);
    for (std::size_t j = 0; j < m; ++j) added(j);
  } else {
    // common[i][j]: the longest run of common lines of the middles from line i and line j on.
    std::vector<std::uint32_t> common((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
      return common[i * (m + 1) + j];
    };
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1
                                              : std::max(at(i + 1, j), at(i, j + 1));
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        lines.push_back({LineMark::kSame, std::string(a[head + i])});
        ++i;
        ++j;
      } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
        removed(i++);
      } else {
        added(j++);
      }
    }
  }
  for (std::size_t i = a.size() - tail; i < a.size(); ++i)
    lines.push_back({LineMark::kSame, std::string(a[i])});
  return lines;
}

}  // namespace taiyi
