// Saving a case from chart options, as `case add` and `case update` do: the chart must be
// computable, the category one of the stored list, and the row and its comment file are
// written together through the store's crash-safe paths.
#pragma once

#include <string>

#include "cli/chart_options.h"
#include "platform/app_folder.h"
#include "store/record_base.h"

namespace taiyi::cli {

// The comment as its file holds it (RTF) and as the stored plain text without apostrophes.
struct CommentTexts {
  std::string rtf;
  std::string plain;
};

// A comment typed as plain text.
CommentTexts PlainComment(const std::string& text);

// Stores a new case of every request option (defaults where not given); its id, or -1 with
// the message.
int AddCaseFromOptions(MRecordBase& store, const AppFolder& folder, const ChartOptions& chart,
                       const std::string& category, const CommentTexts& comment,
                       std::string& error);

// Changes the stored case id: the request options that were given, the category when not
// null, the comment when not null (else its file is written back as it was).  False with the
// message.
bool UpdateCaseFromOptions(MRecordBase& store, const AppFolder& folder, int id,
                           const ChartOptions& chart, const std::string* category,
                           const CommentTexts* comment, std::string& error);

}  // namespace taiyi::cli
