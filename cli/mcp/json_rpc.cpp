/*
 * Builds the JSON-RPC 2.0 replies and notifications the server writes, extracts request ids,
 * checks text sizes recursively and reads input lines into a bounded buffer. Each builder writes
 * jsonrpc and then either id with result or error, or method with params.
 */
#include "cli/mcp/json_rpc.h"

namespace taiyi::cli::mcp {

Json RpcResult(const Json& id, Json result) {
  Json reply = Json::object();
  reply["jsonrpc"] = "2.0";
  reply["id"] = id;
  reply["result"] = std::move(result);
  return reply;
}

Json RpcError(const Json& id, int code, const std::string& message) {
  Json reply = Json::object();
  reply["jsonrpc"] = "2.0";
  reply["id"] = id;
  reply["error"] = {{"code", code}, {"message", message}};
  return reply;
}

Json RpcNotification(const std::string& method, Json params) {
  Json message = Json::object();
  message["jsonrpc"] = "2.0";
  message["method"] = method;
  message["params"] = std::move(params);
  return message;
}

// Integers are tested before other numbers, so an id such as 9007199254740993 keeps its exact
// int64 value instead of becoming a double.
Json RpcId(const nlohmann::json& message) {
  if (!message.is_object()) return nullptr;
  const auto id = message.find("id");
  if (id == message.end()) return nullptr;
  if (id->is_string()) return id->get<std::string>();
  if (id->is_number_integer()) return id->get<std::int64_t>();
  if (id->is_number()) return id->get<double>();
  return nullptr;
}

// Walks strings, object keys and nested members depth first and stops at the first oversize text;
// numbers, booleans and null never count.
bool HasOversizeField(const nlohmann::json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>().size() > kMaxFieldBytes;
  if (value.is_object()) {
    for (const auto& [key, member] : value.items())
      if (key.size() > kMaxFieldBytes || HasOversizeField(member)) return true;
  } else if (value.is_array()) {
    for (const auto& element : value)
      if (HasOversizeField(element)) return true;
  }
  return false;
}

LineReader::Status LineReader::Next(std::string& line) {
  line.clear();
  bool tooLong = false, read = false;
  char chunk[1 << 16];
  // Reads 64 KiB chunks until one ends in a newline; once the line passes kMaxLineBytes its buffer
  // is released but the rest of the line is still consumed, so the next call starts at the
  // following line. A last line without a newline is still kLine.
  while (std::fgets(chunk, sizeof chunk, in_) != nullptr) {
    read = true;
    const std::size_t n = std::char_traits<char>::length(chunk);
    const bool ends = n > 0 && chunk[n - 1] == '\n';
    if (!tooLong) {
      line.append(chunk, ends ? n - 1 : n);
      if (line.size() > kMaxLineBytes) {
        tooLong = true;
        std::string().swap(line);
      }
    }
    if (ends) break;
  }
  if (!read) return kEnd;
  if (tooLong) return kTooLong;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return kLine;
}

}  // namespace taiyi::cli::mcp
