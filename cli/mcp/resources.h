// The resources the server offers: every case as taiyi://case/{id} (its fields, its chart
// document and its comment), the category list, and the star and ju texts the analysis
// quotes (taiyi://star/{key}, taiyi://ju/{number}).
#pragma once

#include <string>

#include "cli/mcp/tools.h"

namespace taiyi::cli::mcp {

// No resource has this address: the reply is the protocol's resource-not-found error.
class ResourceMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One page of resources/list from cursor ("" for the first): {"resources", "nextCursor"}.
// Throws ToolError for a cursor this server did not give.
Json ListResources(const ToolContext& context, const std::string& cursor);
// resources/templates/list.
Json ResourceTemplates();
// resources/read: {"contents": [...]}.  Throws ResourceMissing, or ToolError when the store
// cannot be read.
Json ReadResource(const ToolContext& context, const std::string& uri);

}  // namespace taiyi::cli::mcp
