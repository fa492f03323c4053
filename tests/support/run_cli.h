// Runs the command-line program as a user would and captures what it prints.
#pragma once

#include <string>
#include <vector>

#include "platform/system.h"

namespace taiyi::test {

struct CliResult {
  int code = -1;
  std::string out;  // stdout, and stderr too when withStderr
};

// A command line split the way a POSIX shell splits the simple ones the tests write: words
// between blanks, '...' and "..." quoting (a backslash keeps '"' or '\' inside "..."), and
// "< FILE" for standard input.  The same words reach the program on every system.
struct CommandLine {
  std::vector<std::string> words;
  std::string input;
};

inline CommandLine SplitCommandLine(const std::string& line) {
  CommandLine command;
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '\'') {
      const std::size_t end = line.find('\'', i + 1);
      word += line.substr(i + 1, end - i - 1);
      i = end == std::string::npos ? line.size() : end;
      inWord = true;
    } else if (c == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
          ++i;
        word += line[i];
      }
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "<" && i + 1 < words.size()) {
      command.input = words[++i];
      continue;
    }
    command.words.push_back(words[i]);
  }
  return command;
}

// args are quoted as on a command line (see SplitCommandLine).  env, when given, holds
// settings "NAME=value ..." for the program's environment.
inline CliResult RunCli(const std::string& args, bool withStderr = true,
                        const std::string& env = {}) {
  const CommandLine command = SplitCommandLine(args);
  const ProcessResult run = RunProcess(TAIYI_CLI_PATH, command.words, SplitCommandLine(env).words,
                                       command.input, withStderr);
  return {run.code, run.output};
}

}  // namespace taiyi::test
