// What the running program asks of its operating system besides files: its own executable,
// environment variables, the user's data folders, the local time, temporary files, the
// standard streams and the other programs it starts.  platform/posix/ and platform/windows/
// implement it; every text is UTF-8 and every path uses '/'.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace taiyi {

// The running executable's path; empty when it cannot be found.
std::string ExecutablePath();
// The folder of the running executable, ending with '/'; "./" when it cannot be found.
std::string ExecutableFolder();
// An environment variable in UTF-8; empty when it is not set.
std::string EnvironmentVariable(const char* name);
// Sets an environment variable of the running program (and of the programs it starts).
bool SetEnvironment(const char* name, const std::string& value);
// The folder that per-user application data goes into when the program is installed:
// %APPDATA% on Windows (the variable, else the known folder); empty on systems that follow
// $XDG_DATA_HOME and $HOME instead.
std::string RoamingAppDataFolder();
// Whether a path names one place on every drive (starts with '/', or a drive or share on
// Windows).
bool IsAbsolutePath(const std::string& path);

// The broken-down local time of a moment.
std::tm LocalTime(std::time_t moment);

// A new empty file in the system's temporary folder, named prefix + something unique +
// suffix; empty when none can be made.
std::string CreateTempFile(const std::string& prefix, const std::string& suffix);
// A new empty folder under parent (the system's temporary folder when empty), ending with '/';
// empty when none can be made.
std::string CreateTempFolder(const std::string& prefix, const std::string& parent = {});

// Standard input, output and error pass bytes unchanged (no newline translation on Windows)
// and the console shows UTF-8.  Called once at the start of a program.
void UseBinaryStandardStreams();
enum class StdStream { kIn, kOut, kErr };
bool IsTerminal(StdStream stream);

// Runs a program with its arguments (no shell in between), standard input from the file
// inputFile when not empty, and collects what it writes to standard output (and standard
// error too with mergeErrors; otherwise that is thrown away).  Extra environment settings
// are "NAME=value".  The exit code, or -1 when the program could not run or did not end by
// itself.
struct ProcessResult {
  int code = -1;
  std::string output;
};
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment = {},
                         const std::string& inputFile = {}, bool mergeErrors = true);

}  // namespace taiyi
