// JSON-RPC 2.0 as the assistants' protocol carries it over standard input and output: one
// message per line, the error codes, the replies, and the limits on what a message may hold.
#pragma once

#include <cstddef>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/json_output.h"

namespace taiyi::cli::mcp {

enum RpcErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kResourceNotFound = -32002,
};

// No text of a message may be longer than this; a longer one is refused.
inline constexpr std::size_t kMaxFieldBytes = 1 << 20;
// A line longer than this is not read at all: it cannot be a message of allowed fields.
inline constexpr std::size_t kMaxLineBytes = 8 << 20;

Json RpcResult(const Json& id, Json result);
Json RpcError(const Json& id, int code, const std::string& message);
Json RpcNotification(const std::string& method, Json params);

// The id of a request as it came (a string or a number); null for anything else.
Json RpcId(const nlohmann::json& message);

// Whether some text (a string or an object key) anywhere in the value is longer than
// kMaxFieldBytes.
bool HasOversizeField(const nlohmann::json& value);

// Reads lines from a stream without ever holding more than kMaxLineBytes of one.
class LineReader {
 public:
  explicit LineReader(std::FILE* in) : in_(in) {}
  enum Status { kLine, kTooLong, kEnd };
  // The next line without its line break (kLine), or kTooLong when the line was longer than
  // the limit (its bytes are skipped), or kEnd at the end of the stream.
  Status Next(std::string& line);

 private:
  std::FILE* in_;
};

}  // namespace taiyi::cli::mcp
