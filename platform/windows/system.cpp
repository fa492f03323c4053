// The operating-system services of platform/system.h on Windows.
#include "platform/system.h"

#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <atomic>
#include <cstdio>

#include "platform/windows/wide.h"

namespace taiyi {
namespace {

// The system temp folder in the program's '/' form, always ending in '/'; "./" when GetTempPathW
// reports zero characters.
std::string TempFolder() {
  wchar_t buf[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  std::string dir = n > 0 ? win::Utf8(buf, static_cast<int>(n)) : std::string("./");
  for (char& c : dir)
    if (c == '\\') c = '/';
  if (dir.back() != '/') dir += '/';
  return dir;
}

// prefix + process id + counter + suffix, made with create until a new one is made.
template <typename Create>
std::string UniqueName(const std::string& base, const std::string& suffix, Create create) {
  // Each instantiation of this template has its own counter, so CreateTempFile and
  // CreateTempFolder count separately. Being atomic, it gives two threads asking at once different
  // numbers.
  static std::atomic<unsigned> counter{0};
  // At most 1000 names are tried. The loop stops early on any failure other than "name already
  // taken", and then the result is empty.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // With base ".../tmp/run", process 4242, counter 7 and tick 12345678 the name is
    // ".../tmp/run4242-7-45678" plus suffix, because 12345678 % 100000 = 45678.
    const std::string name = base + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(counter.fetch_add(1)) + "-" +
                             std::to_string(GetTickCount() % 100000) + suffix;
    if (create(win::WidePath(name))) return name;
    // create must fail when the name exists: CREATE_NEW reports ERROR_FILE_EXISTS and
    // CreateDirectoryW reports ERROR_ALREADY_EXISTS. Only those two errors lead to another try.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return {};
}

// Quotes one argument the way the C runtime splits a command line back into argv.
std::wstring Quoted(const std::wstring& arg) {
  // An empty argument still gets quoted, so it survives as "" rather than vanishing.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    // Backslashes are held back, because how many to write depends on the character that follows
    // them.
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n+1 so the quote stays literal: a\"b becomes a\\\"b.
    // Before any other character they are copied unchanged.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// The environment block of the running program with the settings ("NAME=value") put in.
std::wstring EnvironmentBlock(const std::vector<std::string>& settings) {
  std::vector<std::wstring> entries;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    // The block is a run of zero-terminated strings, and an empty string ends it.
    for (const wchar_t* p = block; *p; p += wcslen(p) + 1) entries.emplace_back(p);
    FreeEnvironmentStringsW(block);
  }
  for (const std::string& setting : settings) {
    const std::wstring wide = win::Wide(setting);
    // The name keeps its '=': "PATH=x" gives "PATH=", so "PATHEXT=..." is not matched.
    const std::wstring name = wide.substr(0, wide.find(L'=') + 1);
    // Names are compared without regard to case. A later setting of the same name also replaces an
    // earlier one from settings.
    std::erase_if(entries, [&](const std::wstring& e) {
      return _wcsnicmp(e.c_str(), name.c_str(), name.size()) == 0;
    });
    entries.push_back(wide);
  }
  std::wstring block;
  for (const std::wstring& e : entries) block += e + L'\0';
  // Each entry ends in a zero and one more zero ends the block, as CREATE_UNICODE_ENVIRONMENT
  // expects.
  return block + L'\0';
}

}  // namespace

std::string ExecutablePath() {
  std::wstring buf(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A result equal to the buffer size means the name was cut short, so the buffer doubles: 260,
    // then 520, and so on.
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);
  }
  std::string path = win::Utf8(buf);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string ExecutableFolder() {
  const std::string exe = ExecutablePath();
  return exe.empty() ? std::string("./") : exe.substr(0, exe.find_last_of('/') + 1);
}

std::string EnvironmentVariable(const char* name) {
  const wchar_t* value = _wgetenv(win::Wide(name).c_str());
  return value ? win::Utf8(value) : std::string();
}

bool SetEnvironment(const char* name, const std::string& value) {
  return _wputenv_s(win::Wide(name).c_str(), win::Wide(value).c_str()) == 0;
}

std::string RoamingAppDataFolder() {
  // APPDATA is used when set; the known-folder lookup runs only when it is unset or empty. path is
  // freed whether or not the lookup succeeded.
  std::string folder = EnvironmentVariable("APPDATA");
  if (folder.empty()) {
    PWSTR path = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path) == S_OK)
      folder = win::Utf8(path);
    CoTaskMemFree(path);
  }
  for (char& c : folder)
    if (c == '\\') c = '/';
  return folder;
}

bool IsAbsolutePath(const std::string& path) {
  // "C:/x" and "C:\x" count as absolute, but "C:x" (relative to that drive) does not. share covers
  // "//server/x".
  const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\');
  const bool share = path.size() >= 2 && (path[0] == '/' || path[0] == '\\') &&
                     (path[1] == '/' || path[1] == '\\');
  // A path from the root of the current drive ("/work/x") is taken as one place too, as the
  // rest of the program writes paths with '/'.
  return drive || share || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

std::tm LocalTime(std::time_t moment) {
  std::tm t{};
  // If the conversion fails, t stays all zero.
  localtime_s(&t, &moment);
  return t;
}

std::string CreateTempFile(const std::string& prefix, const std::string& suffix) {
  return UniqueName(TempFolder() + prefix, suffix, [](const std::wstring& path) {
    // A share mode of 0 together with CREATE_NEW means the file is made only if it did not already
    // exist. The handle is closed at once, leaving an empty file.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  });
}

std::string CreateTempFolder(const std::string& prefix, const std::string& parent) {
  std::string dir = parent.empty() ? TempFolder() : parent;
  if (dir.back() != '/') dir += '/';
  const std::string made = UniqueName(dir + prefix, "", [](const std::wstring& path) {
    return CreateDirectoryW(path.c_str(), nullptr) != 0;
  });
  // The folder is returned with a trailing '/', or empty when no name could be made.
  return made.empty() ? made : made + "/";
}

void UseBinaryStandardStreams() {
  // Binary mode stops the C runtime from turning "\n" into "\r\n" and from reading Ctrl-Z as end
  // of input.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
}

bool IsTerminal(StdStream stream) {
  const DWORD which = stream == StdStream::kIn    ? STD_INPUT_HANDLE
                      : stream == StdStream::kOut ? STD_OUTPUT_HANDLE
                                                  : STD_ERROR_HANDLE;
  DWORD mode = 0;
  // GetConsoleMode succeeds only for a console handle, so a redirected file or a pipe gives false.
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const std::string& inputFile,
                         bool mergeErrors) {
  ProcessResult result;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return result;
  // The child must not inherit the read end, or the pipe would never report end of data.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  // Input defaults to NUL. If the given file cannot be opened, the process is not started.
  HANDLE input = CreateFileW(inputFile.empty() ? L"NUL" : win::WidePath(inputFile).c_str(),
                             GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = writeEnd;
  startup.hStdError = mergeErrors ? writeEnd : nul;
  std::wstring commandLine = Quoted(win::WidePath(program));
  for (const std::string& a : args) commandLine += L" " + Quoted(win::Wide(a));
  std::wstring block = EnvironmentBlock(environment);
  PROCESS_INFORMATION process{};
  const bool started = input != INVALID_HANDLE_VALUE &&
                       CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                                      nullptr, &startup, &process);
  // The parent's copy of the write end is closed, so the reads below end once the child closes its
  // own copy.
  CloseHandle(writeEnd);
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  if (started) {
    char buf[4096];
    // The pipe is drained before waiting on the child, so a child that fills the pipe buffer
    // cannot block forever.
    for (DWORD n = 0; ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0;)
      result.output.append(buf, n);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    // result.code is set only when the exit code could be read.
    if (GetExitCodeProcess(process.hProcess, &code)) result.code = static_cast<int>(code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  CloseHandle(readEnd);
  return result;
}

}  // namespace taiyi
