// Text copied or searched from a PDF report is the text the report draws.  The CJK font draws
// many radicals and their ideographs (⼄ and 乙, ⻛ and 风) with one glyph; the copy must give
// the ideograph the page shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

// What pdftotext (poppler-utils) reads out of a PDF file, as UTF-8.
std::string PdfText(const std::string& path) {
  std::string text;
  FILE* pipe = popen(("pdftotext -enc UTF-8 '" + path + "' - 2>&1").c_str(), "r");
  if (pipe == nullptr) return text;
  std::array<char, 4096> buf;
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) text.append(buf.data(), n);
  EXPECT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) is needed: " << text;
  return text;
}

// The text without white space, the ideographic space U+3000 among it.
std::string WithoutSpace(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\u3000") == 0) {
      i += 2;
    } else if (text[i] != ' ' && text[i] != '\n' && text[i] != '\r' && text[i] != '\t' &&
               text[i] != '\f') {
      out += text[i];
    }
  }
  return out;
}

// The CJK radicals (U+2E80 … U+2FDF) and strokes (U+31C0 … U+31EF) in UTF-8 text.
std::string RadicalsIn(const std::string& text) {
  std::string found;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    if ((b0 == 0xE2 && b1 >= 0xBA && b1 <= 0xBF) || (b0 == 0xE3 && b1 == 0x87))
      found += text.substr(i, 3) + ' ';
  }
  return found;
}

struct ReportCase {
  const char* name;
  const char* chart;    // the options of the chart
  const char* flow;     // the options of its flow
  const char* comment;  // stored with the chart as a case when not empty
  const char* drawn;    // a text of the chart's page
};

TEST(PdfReportText, EveryCharacterIsCopiedAsTheCharacterDrawn) {
  const ReportCase cases[] = {
      {"life chart", "--date 1898-08-17 --time 17:14 --name 张三", "", "", "太乙命局"},
      {"flow", "--date 1898-08-17 --time 17:14",
       " --flow 日 --flow-date 1944-05-01 --flow-time 14:00", "", "流日卦：水火既济"},
      {"report with a comment", "--date 1984-02-02 --time 06:30 --name 王五 --female", "",
       "乙一二人大子日月行门风，见龙在田。长辛马飞鸟黄龟齿，首香骨高鬼鱼鹿麦麻黍黑鼓鼠鼻齐龙。",
       "太乙命局"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string pdf = dir.file("report.pdf");
    const std::string data = "--data-dir " + dir.path() + " ";
    test::CliResult run;
    if (*c.comment == '\0') {
      run = test::RunCli(data + "chart " + c.chart + c.flow + " --pdf " + pdf);
    } else {
      run = test::RunCli(data + "case add " + c.chart + " --category 家人 --comment " + c.comment);
      ASSERT_EQ(run.code, 0) << run.out;
      run = test::RunCli(data + "case report 1 --pdf " + pdf);
    }
    ASSERT_EQ(run.code, 0) << run.out;
    const test::CliResult text = test::RunCli(data + "chart " + c.chart + " --text", false);
    ASSERT_EQ(text.code, 0);

    const std::string copied = PdfText(pdf);
    EXPECT_EQ(RadicalsIn(copied), "");
    // The chart's page, then the summary, analysis and comment as the text output has them.
    EXPECT_NE(WithoutSpace(copied).find(c.drawn), std::string::npos) << copied;
    EXPECT_NE(WithoutSpace(copied).find(WithoutSpace(text.out)), std::string::npos) << copied;
    EXPECT_NE(WithoutSpace(copied).find(c.comment), std::string::npos) << copied;
  }
}

}  // namespace
}  // namespace taiyi
