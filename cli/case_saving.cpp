#include "cli/case_saving.h"

#include <vector>

#include "calendar/date_service.h"
#include "chart/chart_computation.h"
#include "cli/case_store_access.h"
#include "store/case_actions.h"
#include "store/rtf_writer.h"
#include "store/store_messages.h"

namespace taiyi::cli {
namespace {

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

}  // namespace

CommentTexts PlainComment(const std::string& text) {
  return {PlainTextToRtf(text), RemoveApostrophes(text)};
}

int AddCaseFromOptions(MRecordBase& store, const AppFolder& folder, const ChartOptions& chart,
                       const std::string& category, const CommentTexts& comment,
                       std::string& error) {
  TRecordData record;
  if (!ApplyRequestOptions(chart, folder, false, record, error)) return -1;
  if (!CheckChart(record, chart, folder, error)) return -1;
  // The category must be one of the stored list, as the category chooser offers.
  error = MissingCategory(store, {category});
  if (!error.empty()) return -1;
  std::string commentPath;
  const int id = SaveNewCase(store, record, category, comment.rtf, comment.plain, commentPath);
  if (id < 0) error = store.LastMessage();
  return id;
}

bool UpdateCaseFromOptions(MRecordBase& store, const AppFolder& folder, int id,
                           const ChartOptions& chart, const std::string* category,
                           const CommentTexts* comment, std::string& error) {
  TRecordData record;
  CaseComment stored;
  std::string commentPath;
  if (!ShowCase(store, id, record, stored, commentPath)) {
    error = kMsgNoSuchCase;
    return false;
  }
  if (!ApplyRequestOptions(chart, folder, true, record, error)) return false;
  if (!CheckChart(record, chart, folder, error)) return false;
  if (category != nullptr) {
    error = MissingCategory(store, {*category});
    if (!error.empty()) return false;
    record.className = *category;
  }
  // Without a new comment the comment stays: its file is written back as it was.
  const CommentTexts kept{stored.isRichText ? stored.text : PlainTextToRtf(stored.text),
                          record.remarkText};
  const CommentTexts& texts = comment != nullptr ? *comment : kept;
  if (!SaveCaseChanges(store, id, record, texts.rtf, texts.plain, commentPath)) {
    error = store.LastMessage();
    return false;
  }
  return true;
}

}  // namespace taiyi::cli
