// The message of a command line that could not be parsed, in Chinese.  The parser's error
// type says what is wrong; the option, command or value it concerns is taken from what the
// parser holds (the options given, their values, the arguments left over), so no English
// text of the parser reaches the user.  Messages of the program's own checks
// ("--time: 时间格式应为 HH:MM") pass through.  Installed as the parser's failure message.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace taiyi::cli {

std::string UsageMessage(const CLI::App* app, const CLI::Error& error);

// The line printed after every usage message.
inline constexpr char kUsageLine[] =
    "用法: taiyi-cli [--data-dir DIR] 命令 [选项]   (taiyi-cli help 列出全部命令)";

}  // namespace taiyi::cli
