// `taiyi-cli mcp`: a Model Context Protocol server over standard input and output.  A reader
// thread takes the messages line by line, answers ping and takes note of cancellations at
// once; the calling thread runs the requests in order.  Standard output carries only
// protocol messages; diagnostics go to standard error.
#pragma once

#include "platform/app_folder.h"

namespace taiyi::cli::mcp {

// Serves until standard input ends; the exit code.
int RunMcpServer(const AppFolder& folder, bool allowWrite);

}  // namespace taiyi::cli::mcp
