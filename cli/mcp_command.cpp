// taiyi-cli mcp: serves the charts, the calendar and the case archive to assistants that
// speak the Model Context Protocol, over standard input and output.
#include "cli/command_registry.h"
#include "cli/mcp/mcp_server.h"

namespace taiyi::cli {
namespace {

CommandRegistrar reg{60, [](CLI::App& app, CliContext& ctx) {
                       auto* sub = app.add_subcommand(
                           "mcp", "MCP 服务：经标准输入输出为 AI 助手提供排盘、择时、历法与案例库");
                       static bool allowWrite = false;
                       sub->add_flag("--allow-write", allowWrite,
                                     "允许助手添加案例与修改批注（默认只读）");
                       sub->callback([&ctx] {
                         ctx.run = [&ctx] {
                           AppFolder folder;
                           if (!PrepareFolder(ctx, folder)) return 1;
                           return mcp::RunMcpServer(folder, allowWrite);
                         };
                       });
                     }};

}  // namespace
}  // namespace taiyi::cli
