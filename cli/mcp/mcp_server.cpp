/*
 * Runs one protocol session: a reader thread parses each input line, answers ping and records
 * cancellations at once, and queues every other message; the calling thread takes the queue in
 * order, dispatches requests to tools, resources and prompts, and writes the replies. The threads
 * share the output under outMutex_, the queue under queueMutex_, and the running request and
 * cancellations under runMutex_. initialize must come before any other request, and the version it
 * settles on decides whether batches are accepted and whether tool results carry structured
 * content.
 */
#include "cli/mcp/mcp_server.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

#include "cli/mcp/json_rpc.h"
#include "cli/mcp/prompts.h"
#include "cli/mcp/resources.h"
#include "cli/mcp/tools.h"
#include "program_version.h"

namespace taiyi::cli::mcp {
namespace {

// The protocol versions this server speaks, newest first.
constexpr const char* kVersions[] = {"2025-06-18", "2025-03-26", "2024-11-05"};
// Tool results carry structured content from this version on.
constexpr char kStructuredSince[] = "2025-06-18";
// JSON-RPC batches are part of this version only.
constexpr char kBatchVersion[] = "2025-03-26";

class Session {
 public:
  // The tool lists of the three groups are concatenated in this order; CallTool searches them by
  // name and keeps the last match.
  Session(const AppFolder& folder, bool allowWrite)
      : folder_(folder), texts_(folder), allowWrite_(allowWrite) {
    for (auto* group : {&ChartTools, &CalendarTools, &ArchiveTools})
      for (Tool& tool : (*group)()) tools_.push_back(std::move(tool));
  }

  // The loop stops only when the queue is empty and the reader has set ended_, so messages read
  // before the input closed are still handled; the join then waits for a reader that has already
  // left its loop.
  int Run() {
    std::thread reader([this] { ReadLoop(); });
    for (;;) {
      nlohmann::json message;
      {
        std::unique_lock lock(queueMutex_);
        queueReady_.wait(lock, [this] { return !queue_.empty() || ended_; });
        if (queue_.empty()) break;
        message = std::move(queue_.front());
        queue_.pop_front();
      }
      if (message.is_array()) {
        HandleBatch(message);
      } else if (std::optional<Json> reply = Handle(message)) {
        Send(*reply);
      }
    }
    reader.join();
    return 0;
  }

 private:
  // Both threads and the progress callbacks write here; the line is formatted outside the lock and
  // written and flushed whole under it, so lines from different threads never interleave.
  void Send(const Json& message) {
    std::string line = JsonText(message);
    line.push_back('\n');
    std::lock_guard lock(outMutex_);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }

  void ReadLoop() {
    LineReader in(stdin);
    std::string line;
    for (;;) {
      const LineReader::Status status = in.Next(line);
      if (status == LineReader::kEnd) break;
      if (status == LineReader::kTooLong) {
        Send(RpcError(nullptr, kInvalidRequest, "消息过长：一行不能超过 8 MB"));
        continue;
      }
      // Lines holding only spaces, tabs or carriage returns are skipped without a reply.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      // Parsing with exceptions off yields a discarded value for bad JSON, answered with a null id
      // since none can be read.
      nlohmann::json message = nlohmann::json::parse(line, nullptr, false);
      if (message.is_discarded()) {
        Send(RpcError(nullptr, kParseError, "解析错误：不是有效的 JSON"));
        continue;
      }
      if (TakeAtOnce(message)) continue;
      std::lock_guard lock(queueMutex_);
      queue_.push_back(std::move(message));
      queueReady_.notify_one();
    }
    // The requests read before the end are still answered: a client may close its side
    // and read the replies.
    std::lock_guard lock(queueMutex_);
    ended_ = true;
    queueReady_.notify_one();
  }

  // Answers a ping and takes a cancellation on the reader thread, so that neither waits for
  // a long call.  True when the message was taken.
  bool TakeAtOnce(const nlohmann::json& message) {
    // A ping is taken here only with a usable id; one whose id is null or an object goes on to
    // Handle, which answers it with an error.
    if (!message.is_object() || message.value("jsonrpc", "") != "2.0") return false;
    const std::string method = message.value("method", "");
    if (method == "ping" && message.contains("id") && !RpcId(message).is_null()) {
      Send(RpcResult(RpcId(message), Json::object()));
      return true;
    }
    // A cancellation must be a notification; one carrying an id falls through to Handle, and one
    // without a requestId is swallowed with no effect.
    if (method != "notifications/cancelled" || message.contains("id")) return false;
    const auto params = message.find("params");
    if (params == message.end() || !params->is_object() || !params->contains("requestId"))
      return true;
    // Ids are compared as JSON text, the same form Handle stores, so a requestId of 7 matches id 7
    // but not id "7". A match with the running request sets cancelled_; any other id is remembered
    // so Handle drops that request when it reaches it.
    const std::string id = params->at("requestId").dump();
    std::lock_guard lock(runMutex_);
    if (running_ && *running_ == id)
      cancelled_ = true;
    else
      cancelledIds_.insert(id);
    return true;
  }

  void HandleBatch(const nlohmann::json& batch) {
    // version_ is empty until initialize succeeds, so a batch is refused before that and under any
    // version other than kBatchVersion; an empty array is refused too.
    if (version_ != kBatchVersion || batch.empty()) {
      Send(RpcError(nullptr, kInvalidRequest, "不接受批量消息"));
      return;
    }
    Json replies = Json::array();
    for (const nlohmann::json& message : batch) {
      // initialize in a batch gets an error entry while the other members are still handled in
      // order; pings and cancellations inside the batch are taken at once and add no entry.
      if (message.is_object() && message.value("method", "") == "initialize") {
        replies.push_back(
            RpcError(RpcId(message), kInvalidRequest, "initialize 不能放在批量消息中"));
        continue;
      }
      if (TakeAtOnce(message)) continue;
      if (std::optional<Json> reply = Handle(message)) replies.push_back(std::move(*reply));
    }
    if (!replies.empty()) Send(replies);
  }

  // The reply to one message; none for a notification or a cancelled request.
  std::optional<Json> Handle(const nlohmann::json& message) {
    // The checks run from shape to permission: not a 2.0 object, no string method (a client's
    // response is dropped), a notification, a bad id, non-object params, then the initialize gate.
    if (!message.is_object() || message.value("jsonrpc", "") != "2.0")
      return RpcError(RpcId(message), kInvalidRequest, "不是 JSON-RPC 2.0 消息");
    const auto method = message.find("method");
    const bool hasId = message.contains("id");
    if (method == message.end() || !method->is_string()) {
      // A response to a request of ours: this server sends none, so there is nothing to do.
      if (hasId && (message.contains("result") || message.contains("error"))) return std::nullopt;
      return RpcError(RpcId(message), kInvalidRequest, "缺少 method");
    }
    if (!hasId) return std::nullopt;  // notifications/initialized and others: nothing to answer
    const Json id = RpcId(message);
    // RpcId keeps a fractional id as a number, so floats are refused by checking the raw id; the
    // error carries a null id because the given one is not accepted.
    if (id.is_null() || message.at("id").is_number_float())
      return RpcError(nullptr, kInvalidRequest, "id 应为字符串或整数");
    const nlohmann::json params = message.value("params", nlohmann::json::object());
    if (!params.is_object()) return RpcError(id, kInvalidParams, "params 应为对象");
    const std::string name = method->get<std::string>();
    if (name != "initialize" && !initialized_)
      return RpcError(id, kInvalidRequest, "服务尚未初始化：请先发送 initialize");

    // The key is stored and cancelled_ cleared under runMutex_ before dispatch, so a cancellation
    // arriving during the run is matched against this request and not an earlier one.
    const std::string key = message.at("id").dump();
    {
      std::lock_guard lock(runMutex_);
      if (cancelledIds_.erase(key) > 0) return std::nullopt;
      running_ = key;
      cancelled_ = false;
    }
    std::optional<Json> reply = Dispatch(id, name, params);
    std::lock_guard lock(runMutex_);
    running_.reset();
    // A cancelled request gets no reply.
    if (cancelled_) return std::nullopt;
    return reply;
  }

  Json Dispatch(const Json& id, const std::string& method, const nlohmann::json& params) {
    // For tools/call an oversize field is reported as a tool result with isError, as the tools'
    // own failures are; every other method gets a protocol error.
    if (HasOversizeField(params)) {
      const std::string message = "参数中有超过 1 MB 的字段，已拒绝";
      if (method == "tools/call") return RpcResult(id, ErrorResult(message));
      return RpcError(id, kInvalidParams, message);
    }
    ToolContext context{folder_, texts_, dates_, allowWrite_, cancelled_, Progress(params)};
    try {
      if (method == "initialize") return Initialize(id, params);
      if (method == "ping") return RpcResult(id, Json::object());
      if (method == "tools/list") return RpcResult(id, ToolList());
      if (method == "tools/call") return CallTool(id, params, context);
      if (method == "resources/list")
        return RpcResult(id, ListResources(context, TextParam(params, "cursor", false)));
      if (method == "resources/templates/list") return RpcResult(id, ResourceTemplates());
      if (method == "resources/read")
        return RpcResult(id, ReadResource(context, TextParam(params, "uri", true)));
      if (method == "prompts/list") return RpcResult(id, ListPrompts());
      if (method == "prompts/get")
        return RpcResult(id, GetPrompt(context, TextParam(params, "name", true),
                                       params.value("arguments", nlohmann::json::object())));
    } catch (const ResourceMissing& e) {
      // The handlers run from most to least specific: a missing resource gets kResourceNotFound, a
      // ToolError kInvalidParams, and any other exception kInternalError with its message.
      return RpcError(id, kResourceNotFound, e.what());
    } catch (const ToolError& e) {
      return RpcError(id, kInvalidParams, e.what());
    } catch (const std::exception& e) {
      return RpcError(id, kInternalError, std::string("内部错误：") + e.what());
    }
    // Reached only when no branch above matched the method name.
    return RpcError(id, kMethodNotFound, "未知的方法：" + method);
  }

  // A text parameter of a request; throws ToolError when a required one is missing.
  static std::string TextParam(const nlohmann::json& params, const char* name, bool required) {
    const auto it = params.find(name);
    // A null value counts as absent, so an optional text given as null reads as empty and a
    // required one is reported missing.
    if (it == params.end() || it->is_null()) {
      if (required) throw ToolError(std::string("缺少参数 ") + name);
      return {};
    }
    if (!it->is_string()) throw ToolError(std::string("参数 ") + name + " 应为字符串");
    return it->get<std::string>();
  }

  Json Initialize(const Json& id, const nlohmann::json& params) {
    if (initialized_) return RpcError(id, kInvalidRequest, "已经初始化");
    const std::string asked = TextParam(params, "protocolVersion", true);
    // A version that is not in kVersions is answered with the newest one, kVersions[0]; a listed
    // one is echoed back unchanged.
    version_ = kVersions[0];
    for (const char* version : kVersions)
      if (asked == version) version_ = version;
    initialized_ = true;
    Json result = Json::object();
    result["protocolVersion"] = version_;
    result["capabilities"] = {
        {"tools", Json::object()}, {"resources", Json::object()}, {"prompts", Json::object()}};
    result["serverInfo"] = {
        {"name", "taiyi-cli"}, {"title", "墨衡太乙神数"}, {"version", TAIYI_VERSION}};
    result["instructions"] =
        std::string(
            "墨衡太乙神数：排盘（chart、flow_chart）、择时（select_times）、历法（lunar_date、"
            "solar_date、solar_terms、four_pillars、reverse_pillars）与案例库（list_cases、"
            "find_cases、search_cases、search_cases_by_chart、show_case、case_report）。"
            "日期写作 YYYY-MM-DD，公元前用负数年份，没有公元0年；时间为北京时间 HH:MM。") +
        (allowWrite_ ? "可用 add_case 与 update_case_comment 写入案例库。"
                     : "案例库只读：add_case 与 update_case_comment 会被拒绝。");
    return RpcResult(id, std::move(result));
  }

  // writes decides two hints, so a writing tool is neither read-only nor idempotent;
  // destructiveHint and openWorldHint are false for every tool.
  Json ToolList() const {
    Json list = Json::array();
    for (const Tool& tool : tools_) {
      list.push_back({{"name", tool.name},
                      {"title", tool.title},
                      {"description", tool.description},
                      {"inputSchema", tool.inputSchema},
                      {"annotations",
                       {{"title", tool.title},
                        {"readOnlyHint", !tool.writes},
                        {"destructiveHint", false},
                        {"idempotentHint", !tool.writes},
                        {"openWorldHint", false}}}});
    }
    return {{"tools", std::move(list)}};
  }

  static Json ErrorResult(const std::string& message) {
    return {{"content", Json::array({TextContent(message)})}, {"isError", true}};
  }

  Json CallTool(const Json& id, const nlohmann::json& params, const ToolContext& context) {
    const std::string name = TextParam(params, "name", true);
    const Tool* tool = nullptr;
    for (const Tool& t : tools_)
      if (t.name == name) tool = &t;
    if (tool == nullptr) return RpcError(id, kInvalidParams, "未知的工具：" + name);
    // An unknown tool is a protocol error, but a write tool refused for lack of --allow-write is a
    // tool result with isError, so the assistant sees the reason.
    if (tool->writes && !allowWrite_)
      return RpcResult(id, ErrorResult("案例库只读：启动服务时加 --allow-write 才能使用 " + name));
    ToolResult result;
    try {
      Arguments args(params.value("arguments", nlohmann::json::object()));
      result = tool->call(args, context);
    } catch (const ToolError& e) {
      return RpcResult(id, ErrorResult(e.what()));
    } catch (const std::exception& e) {
      // Only unexpected exceptions are logged, and to standard error, since standard output
      // carries protocol lines only.
      std::cerr << name << ": " << e.what() << "\n";
      return RpcResult(id, ErrorResult(std::string("内部错误：") + e.what()));
    }
    Json reply = Json::object();
    // The structured result is always the first text content; structuredContent is added only when
    // the negotiated version is not older than kStructuredSince, which a plain string comparison
    // decides because the versions are written year, month, day with fixed widths.
    Json content = Json::array({TextContent(JsonText(result.structured))});
    for (Json& more : result.more) content.push_back(std::move(more));
    reply["content"] = std::move(content);
    if (version_ >= kStructuredSince) reply["structuredContent"] = std::move(result.structured);
    reply["isError"] = false;
    return RpcResult(id, std::move(reply));
  }

  // Progress notifications for a request that carries a progress token, at most four a
  // second; nothing for the others.
  std::function<void(double)> Progress(const nlohmann::json& params) {
    const auto meta = params.find("_meta");
    if (meta == params.end() || !meta->is_object()) return {};
    const auto token = meta->find("progressToken");
    // Only string and integer tokens are accepted; a float or missing token gives an empty
    // function, which callers test before calling.
    if (token == meta->end() || !(token->is_string() || token->is_number_integer())) return {};
    const Json tokenJson =
        token->is_string() ? Json(token->get<std::string>()) : Json(token->get<std::int64_t>());
    // The last send time is held in a shared_ptr, so every copy of the returned function throttles
    // against the same time point.
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    return [this, tokenJson, last](double done) {
      const auto now = std::chrono::steady_clock::now();
      if (now - *last < std::chrono::milliseconds(250)) return;
      *last = now;
      Send(RpcNotification("notifications/progress",
                           {{"progressToken", tokenJson}, {"progress", done}, {"total", 1.0}}));
    };
  }

  const AppFolder& folder_;
  const ChartTextWriter texts_;
  MYiDateEx dates_;
  const bool allowWrite_;
  std::vector<Tool> tools_;
  // Empty until initialize; compared with kBatchVersion and kStructuredSince.
  std::string version_;
  bool initialized_ = false;

  std::mutex outMutex_;
  std::mutex queueMutex_;
  std::condition_variable queueReady_;
  std::deque<nlohmann::json> queue_;
  bool ended_ = false;

  std::mutex runMutex_;
  std::optional<std::string> running_;  // the id of the request being run, as JSON text
  std::set<std::string> cancelledIds_;  // cancelled before they ran
  // Atomic because the running tool reads it through its context without runMutex_ while the
  // reader thread sets it.
  std::atomic<bool> cancelled_{false};
};

}  // namespace

// Blocks until standard input ends and every queued request is handled, then returns 0.
int RunMcpServer(const AppFolder& folder, bool allowWrite) {
  Session session(folder, allowWrite);
  return session.Run();
}

}  // namespace taiyi::cli::mcp
