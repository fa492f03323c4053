/*
 * Provides helpers shared by the tools: opening the case store with failures turned into
 * ToolError, and building the protocol's text, image and embedded-file content blocks. Binary
 * payloads are Base64-encoded with the standard alphabet and '=' padding.
 */
#include <iostream>

#include "cli/mcp/tools.h"
#include "store/case_schema.h"

namespace taiyi::cli::mcp {

void OpenCaseStore(const AppFolder& folder, MRecordBase& store) {
  // Open returns -1 on failure and 1 when it has a conversion report; other values pass silently.
  const int rc = store.Open(CaseDatabasePath(folder.root), folder.root, true);
  if (rc == -1) throw ToolError(store.LastMessage());
  // The report of a conversion of old-version data is for the person who runs the server.
  if (rc == 1) std::cerr << store.LastMessage() << "\n";
}

Json TextContent(const std::string& text) {
  return {{"type", "text"}, {"text", text}};
}

Json ImageContent(const std::string& png) {
  return {{"type", "image"}, {"data", Base64(png)}, {"mimeType", "image/png"}};
}

Json FileContent(const std::string& uri, const std::string& mimeType, const std::string& bytes) {
  return {{"type", "resource"},
          {"resource", {{"uri", uri}, {"mimeType", mimeType}, {"blob", Base64(bytes)}}}};
}

std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Reserves exactly the encoded length: 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Whole groups of three bytes. Writing i + 2 < size avoids the unsigned wrap that size - 2 would
  // give for fewer than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kDigits[(v >> shift) & 63];
  }
  // One or two trailing bytes: "M" encodes as "TQ==" and "Ma" as "TWE=".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace taiyi::cli::mcp
