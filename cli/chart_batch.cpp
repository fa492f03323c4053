#include "cli/chart_batch.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/chart_run.h"
#include "cli/command_registry.h"
#include "cli/every_core.h"
#include "cli/input_checks.h"
#include "cli/stdio_files.h"
#include "platform/file_util.h"
#include "platform/native_file.h"

namespace taiyi::cli {
namespace {

// Lines charted between two writes: enough to keep every core busy, few enough that the
// output follows the input of a pipe closely.
constexpr std::size_t kChunkLines = 512;

// What every line shares: read once, then only read.
struct BatchShared {
  const AppFolder& folder;
  ChartSettings settings;
  ChartTextWriter texts;
};

std::string TypeError(const std::string& key, const char* type) {
  return "键 " + key + " 的值应为" + type;
}

}  // namespace

std::string ReadRequestObject(const nlohmann::json& line, ChartOptions& o) {
  for (const auto& [key, value] : line.items()) {
    std::string* text = key == "date"       ? &o.date
                        : key == "time"     ? &o.time
                        : key == "name"     ? &o.name
                        : key == "province" ? &o.province
                        : key == "city"     ? &o.city
                        : key == "flowDate" ? &o.flowDate
                        : key == "flowTime" ? &o.flowTime
                                            : nullptr;
    bool* flag = key == "lunar"    ? &o.lunar
                 : key == "leap"   ? &o.leap
                 : key == "female" ? &o.female
                                   : nullptr;
    double* number = key == "lon" ? &o.lon : key == "lat" ? &o.lat : nullptr;
    if (text) {
      if (!value.is_string()) return TypeError(key, "字符串");
      *text = value.get<std::string>();
      if (key == "province") o.provinceGiven = true;
    } else if (flag) {
      if (!value.is_boolean()) return TypeError(key, " true 或 false");
      *flag = value.get<bool>();
    } else if (number) {
      if (!value.is_number()) return TypeError(key, "数字");
      *number = value.get<double>();
      if (std::string refusal = CoordinateRefusal(key, *number); !refusal.empty()) return refusal;
      o.lonGiven = true;
    } else if (key == "kind" || key == "flow") {
      std::string& target = key == "kind" ? o.kind : o.flow;
      if (value.is_string())
        target = value.get<std::string>();
      else if (value.is_number_integer())
        target = std::to_string(value.get<long long>());
      else
        return TypeError(key, "字符串或整数");
    } else if (key == "set") {
      if (!value.is_object()) return TypeError(key, "对象，如 {\"iDate\": 1}");
      for (const auto& [name, setting] : value.items()) {
        if (setting.is_number_integer())
          o.sets.push_back(name + "=" + std::to_string(setting.get<long long>()));
        else if (setting.is_boolean())
          o.sets.push_back(name + "=" + (setting.get<bool>() ? "1" : "0"));
        else
          return TypeError("set." + name, "整数");
      }
    } else {
      return "未知的键: " + key;
    }
  }
  return {};
}

namespace {

// A request is a few hundred bytes; a line longer than this is refused unread, so that no
// work and no memory goes into it.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
constexpr char kLineTooLong[] = "这一行超过 1 MB，没有读取";

// The lines of a file read a block at a time; a line longer than kMaxLineBytes is skipped to
// its end and comes back empty, marked too long.
class LineReader {
 public:
  explicit LineReader(FILE* in) : in_(in) {}

  // The next line with its newline; false at the end of the input.
  bool Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    for (;;) {
      if (pos_ == size_ && !Fill()) return any;
      any = true;
      const char* start = block_ + pos_;
      const void* newline = std::memchr(start, '\n', size_ - pos_);
      const std::size_t n = newline ? static_cast<const char*>(newline) - start + 1 : size_ - pos_;
      pos_ += n;
      if (!tooLong) line.append(start, n);
      if (line.size() > kMaxLineBytes) {
        tooLong = true;
        line.clear();
      }
      if (newline) return true;
    }
  }

 private:
  bool Fill() {
    size_ = std::fread(block_, 1, sizeof block_, in_);
    pos_ = 0;
    return size_ > 0;
  }

  FILE* in_;
  char block_[1 << 16];
  std::size_t pos_ = 0, size_ = 0;
};

// The output line of one input line; failure receives the message when it is an error object.
std::string ChartLine(const std::string& text, std::size_t number, const BatchShared& shared,
                      MYiDateEx& dates, std::string& failure) {
  const auto error = [&](const std::string& message) {
    failure = message;
    return JsonText(Json{{"line", number}, {"error", message}});
  };
  if (text.empty()) return error(kLineTooLong);
  const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) return error("不是有效的 JSON 对象");
  ChartOptions options;
  std::string message = ReadRequestObject(line, options);
  if (!message.empty()) return error(message);
  ChartRequest request;
  if (!ApplyRequestOptions(options, shared.folder, false, request, message)) return error(message);
  ChartSettings settings = shared.settings;
  if (!ApplySettingOverrides(options.sets, settings, message)) return error(message);
  ChartRun run;
  if (!MakeChartRun(request, settings, options, dates, run, message)) return error(message);
  ChartTexts texts;
  shared.texts.Write(run.result.chart, dates, texts);
  return JsonText(ChartDocument(run, texts));
}

bool Blank(const std::string& line) {
  return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

int RunChartBatch(const AppFolder& folder, const std::string& path,
                  const std::vector<std::string>& sets) {
  FILE* in = IsStdStream(path) ? stdin : native::OpenForReading(path);
  if (in == nullptr) return Fail("无法读取文件：" + path);
  BatchShared shared{folder, ReadChartSettings(folder.Dat() + "set.ini"), ChartTextWriter(folder)};
  std::string error;
  if (!ApplySettingOverrides(sets, shared.settings, error)) return Fail(error);

  EveryCore cores;
  // The message of each failed line of a chunk (empty for a charted one), for stderr.
  std::vector<std::string> lines, out, failures;
  std::vector<std::size_t> numbers;
  std::atomic<bool> anyFailed{false};
  std::size_t lineNumber = 0;
  LineReader reader(in);
  std::string line;
  bool tooLong = false;
  bool more = true;
  while (more) {
    lines.clear();
    numbers.clear();
    while (lines.size() < kChunkLines) {
      if (!reader.Next(line, tooLong)) {
        more = false;
        break;
      }
      ++lineNumber;
      if (tooLong) {
        // An empty text stands for the line too long to read: blank lines never get here.
        lines.push_back(std::string());
        numbers.push_back(lineNumber);
        continue;
      }
      if (Blank(line)) continue;
      lines.push_back(line);
      numbers.push_back(lineNumber);
    }
    out.assign(lines.size(), {});
    failures.assign(lines.size(), {});
    cores.ForEach(lines.size(), [&](std::size_t i, MYiDateEx& dates) {
      out[i] = ChartLine(lines[i], numbers[i], shared, dates, failures[i]);
      if (!failures[i].empty()) anyFailed = true;
    });
    for (std::string& o : out) {
      o.push_back('\n');
      std::fwrite(o.data(), 1, o.size(), stdout);
    }
    std::fflush(stdout);
    // A failed line is told on stderr as well, so that a script that keeps only stdout's
    // charts still sees why the exit status is 1.
    for (std::size_t i = 0; i < failures.size(); ++i)
      if (!failures[i].empty()) std::cerr << "第 " << numbers[i] << " 行：" << failures[i] << "\n";
    std::cerr << std::flush;
  }
  const bool readError = std::ferror(in) != 0;
  if (in != stdin) std::fclose(in);
  if (readError) return Fail("无法读取文件：" + path);
  return anyFailed ? 1 : 0;
}

}  // namespace taiyi::cli
