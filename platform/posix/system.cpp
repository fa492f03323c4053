// The operating-system services of platform/system.h on POSIX systems.
#include "platform/system.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace taiyi {
namespace {

// TMPDIR when set and not empty, else /tmp; the result always ends with '/' so a name can be
// appended directly.
std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = tmp && *tmp ? tmp : "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

// Read from the /proc/self/exe link, so it is found only where that link exists; any error gives
// an empty string.
std::string ExecutablePath() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string ExecutableFolder() {
  const std::string exe = ExecutablePath();
  // Keeps everything up to and including the last '/': /usr/bin/taiyi gives /usr/bin/.
  return exe.empty() ? std::string("./") : exe.substr(0, exe.find_last_of('/') + 1);
}

std::string EnvironmentVariable(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool SetEnvironment(const char* name, const std::string& value) {
  return ::setenv(name, value.c_str(), 1) == 0;
}

std::string RoamingAppDataFolder() {
  return {};
}

bool IsAbsolutePath(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

std::tm LocalTime(std::time_t moment) {
  std::tm t{};
  localtime_r(&moment, &t);
  return t;
}

std::string CreateTempFile(const std::string& prefix, const std::string& suffix) {
  std::string pattern = TempFolder() + prefix + "XXXXXX" + suffix;
  // mkstemps replaces the six X with unique characters, leaving the last suffix.size() characters
  // as they are; it creates and opens the file, which is closed at once so only the name is
  // returned.
  const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

std::string CreateTempFolder(const std::string& prefix, const std::string& parent) {
  std::string dir = parent.empty() ? TempFolder() : parent;
  if (dir.back() != '/') dir += '/';
  std::string pattern = dir + prefix + "XXXXXX";
  // mkdtemp fills in the X in place and creates the folder with mode 0700.
  return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

void UseBinaryStandardStreams() {}

bool IsTerminal(StdStream stream) {
  const int fd = stream == StdStream::kIn    ? STDIN_FILENO
                 : stream == StdStream::kOut ? STDOUT_FILENO
                                             : STDERR_FILENO;
  return ::isatty(fd) == 1;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const std::string& inputFile,
                         bool mergeErrors) {
  ProcessResult result;
  // Everything the child needs is made before fork: only async-signal-safe calls follow it.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // The parent's environment minus each entry whose NAME= matches an extra setting, which are all
  // appended after: with {"LANG=C"}, an inherited LANG=en_US.UTF-8 is dropped and LANG=C added.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& setting : environment)
      replaced = replaced || entry.substr(0, entry.find('=') + 1) ==
                                 std::string_view(setting).substr(0, setting.find('=') + 1);
    if (!replaced) envp.push_back(*e);
  }
  for (const std::string& setting : environment) envp.push_back(const_cast<char*>(setting.c_str()));
  envp.push_back(nullptr);
  int pipeFds[2];
  // O_CLOEXEC keeps both pipe ends out of the executed program; dup2 makes copies without that
  // flag, so only its standard output (and error) stay on the pipe.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return result;
  }
  if (child == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    const int errors = mergeErrors ? pipeFds[1] : ::open("/dev/null", O_WRONLY);
    ::dup2(errors, STDERR_FILENO);
    if (!inputFile.empty()) {
      const int in = ::open(inputFile.c_str(), O_RDONLY);
      // Exit code 127 in the child marks an unopenable input file or a failed execve.
      if (in < 0) ::_exit(127);
      ::dup2(in, STDIN_FILENO);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // The parent closed its write end first, so read returns 0 once every writer in the child has
  // closed; EINTR retries and other errors stop reading.
  char buf[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) != 0;) {
    if (n > 0)
      result.output.append(buf, static_cast<std::size_t>(n));
    else if (errno != EINTR)
      break;
  }
  ::close(pipeFds[0]);
  int status = 0;
  // Reaps the child only after its output has ended, retrying on EINTR; a child ended by a signal
  // gives -1.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace taiyi
