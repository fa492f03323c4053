// The tools the server offers: their names, Chinese titles and descriptions, argument schemas
// and what a call does.  A call that the caller got wrong throws ToolError and ends as an
// error result with its message.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "calendar/date_service.h"
#include "cli/chart_texts.h"
#include "cli/json_output.h"
#include "cli/mcp/tool_arguments.h"
#include "platform/app_folder.h"
#include "store/record_base.h"

namespace taiyi::cli::mcp {

// What every call may use: the application folder, the texts of the analysis, a date
// service, whether writes are allowed, and the call's cancellation and progress.
struct ToolContext {
  const AppFolder& folder;
  const ChartTextWriter& texts;
  MYiDateEx& dates;
  bool allowWrite = false;
  const std::atomic<bool>& cancelled;
  // The share of the work done (0..1), for a client that asked to hear it.
  std::function<void(double done)> progress;
};

struct ToolResult {
  Json structured = Json::object();  // the result document
  std::vector<Json> more;            // content after the document: texts, images, files
};

struct Tool {
  std::string name;
  std::string title;
  std::string description;
  Json inputSchema;
  bool writes = false;  // changes the case store: refused unless writes are allowed
  std::function<ToolResult(Arguments& args, const ToolContext& context)> call;
};

std::vector<Tool> ChartTools();
std::vector<Tool> CalendarTools();
std::vector<Tool> ArchiveTools();

// Opens the case store of the folder as every case command does; throws ToolError with the
// store's message when it cannot be opened.
void OpenCaseStore(const AppFolder& folder, MRecordBase& store);

// Content blocks of a result.
Json TextContent(const std::string& text);
Json ImageContent(const std::string& png);
Json FileContent(const std::string& uri, const std::string& mimeType, const std::string& bytes);
std::string Base64(const std::string& bytes);

}  // namespace taiyi::cli::mcp
