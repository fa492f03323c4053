/*
 * Builds one HTML document from the chart's recorded paragraphs, then an optional case comment and
 * a numbered judgement list. Each of those two sections starts with a blank paragraph and a bold
 * title. Every paragraph goes through Paragraph, so an empty one still takes up a line. When
 * ReadRtf parses a rich-text comment, each run keeps its colour, bold, italic and underline as a
 * span; otherwise the comment is written as plain text.
 */
#include "cli/report_html.h"

#include "chart/draw/image_plus.h"
#include "cli/text_output.h"
#include "store/judgement_text.h"
#include "store/rtf_reader.h"

namespace taiyi::cli {
namespace {

// An empty inner becomes &nbsp;, because a bare <p></p> would have no height. An empty style gives
// a <p> with no style attribute.
std::string Paragraph(const std::string& style, const std::string& inner) {
  return (style.empty() ? "<p>" : "<p style=\"" + style + "\">") +
         (inner.empty() ? std::string("&nbsp;") : inner) + "</p>\n";
}

}  // namespace

std::string ReportBodyHtml(const RichTextRecorder& texts, const CaseComment* comment,
                           const std::vector<Judgement>& judgements) {
  // An empty font name falls back to 宋体 before the family is resolved, and the resolved name is
  // converted to std::string.
  const std::string family =
      ResolveFontFamily(texts.FontName().empty() ? std::string("宋体") : texts.FontName())
          .toStdString();
  // A font size of zero or less is treated as unset and becomes 12pt.
  const int size = texts.FontSize() > 0 ? texts.FontSize() : 12;
  std::string html =
      "<html><head><style>p{margin:0;white-space:pre-wrap}</style></head>"
      "<body style=\"font-family:'" +
      HtmlEscape(family, true) + "';font-size:" + std::to_string(size) + "pt\">\n";
  bool leading = true;  // the blank paragraphs the editor's text starts with are left out
  for (const auto& p : texts.Paragraphs()) {
    // Only the run of empty paragraphs at the very start is skipped. Once a non-empty paragraph
    // appears, later empty ones are kept as &nbsp; lines.
    if (leading && p.text.empty()) continue;
    leading = false;
    std::string style;
    if (p.colour != kDefaultColour) style += "color:" + CssColour(p.colour) + ";";
    if (p.bold) style += "font-weight:bold;";
    html += Paragraph(style, HtmlEscape(p.text, true));
  }
  if (comment != nullptr) {
    html += Paragraph("", "") + Paragraph("font-weight:bold;", "【案例评语】");
    RtfDocument doc;
    // If the comment is rich text but ReadRtf fails, the else branch still prints it, reduced to
    // plain text by RtfPlainText.
    if (comment->isRichText && ReadRtf(comment->text, doc)) {
      for (const RtfParagraph& p : doc.paragraphs) {
        std::string inner;
        for (const RtfRun& run : p.runs) {
          std::string style;
          if (run.format.colour != kDefaultColour)
            style += "color:" + CssColour(run.format.colour) + ";";
          if (run.format.bold) style += "font-weight:bold;";
          if (run.format.italic) style += "font-style:italic;";
          if (run.format.underline) style += "text-decoration:underline;";
          inner += style.empty()
                       ? HtmlEscape(run.text, true)
                       : "<span style=\"" + style + "\">" + HtmlEscape(run.text, true) + "</span>";
        }
        html += Paragraph("", inner);
      }
    } else {
      const std::string plain = comment->isRichText ? RtfPlainText(comment->text) : comment->text;
      html += Paragraph("", HtmlEscape(plain, true));
    }
  }
  if (!judgements.empty()) {
    html += Paragraph("", "") + Paragraph("font-weight:bold;", "【判断】");
    // Numbering starts at 1: judgements[0] is printed as "1. " followed by its escaped line.
    for (std::size_t i = 0; i < judgements.size(); ++i)
      html += Paragraph(
          "", std::to_string(i + 1) + ". " + HtmlEscape(JudgementLine(judgements[i]), true));
  }
  return html + "</body></html>\n";
}

}  // namespace taiyi::cli
