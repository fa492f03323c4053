/*
 * Shows the saved versions of one case and what changed after each one. Reload reads the present
 * state with ShowCase and the versions with LoadCaseVersions, newest first, and lists them.
 * Selecting a row makes ChangesHtml compare that version with the next newer state: the present
 * case for row 0, otherwise the row above. The fields appear as a table and the comment as a line
 * diff. Revert calls RevertCase, reloads, and hands the reloaded case to the callback set by
 * SetReverted.
 */
#include "ui/case_tree/history_dialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "store/case_actions.h"
#include "store/rtf_reader.h"
#include "store/store_messages.h"
#include "store/version_diff.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/ui_font.h"

namespace taiyi {

namespace {

constexpr char kNoVersions[] = "这个案例还没有历史版本。";

// Rich comments are turned into plain text. When a version has no comment, the remark field stands
// in, so both sides of a diff are plain text.
std::string CommentText(const CaseVersion& v) {
  return v.comment.empty() ? v.fields.remarkText : RtfPlainText(v.comment);
}

// Case text is HTML-escaped, so characters such as < or & appear as text and never become markup
// in the browser.
QString Escaped(const std::string& text) {
  return ToQString(text).toHtmlEscaped();
}

}  // namespace

TFrmHistory::TFrmHistory(MRecordBase& store, int id, MUiFont& uiFont, Prompter& prompter,
                         QWidget* parent)
    : QDialog(parent), store_(store), id_(id), prompter_(prompter) {
  setObjectName("FrmHistory");
  LstVersions = new QListWidget(this);
  LstVersions->setObjectName("LstVersions");
  LstVersions->setMinimumWidth(LstVersions->fontMetrics().horizontalAdvance(QStringLiteral("国")) *
                               14);
  TxtChanges = new QTextBrowser(this);
  TxtChanges->setObjectName("TxtChanges");
  TxtChanges->setMinimumSize(TxtChanges->fontMetrics().horizontalAdvance(QStringLiteral("国")) * 30,
                             TxtChanges->fontMetrics().height() * 20);
  BtnRevert = new QPushButton(QStringLiteral("恢复此版本"), this);
  BtnRevert->setObjectName("BtnRevert");
  BtnClose = new QPushButton(QStringLiteral("关闭"), this);
  BtnClose->setObjectName("BtnClose");

  auto* panes = new QHBoxLayout;
  panes->addWidget(LstVersions);
  panes->addWidget(TxtChanges, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnRevert);
  buttons->addStretch();
  buttons->addWidget(BtnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panes, 1);
  layout->addLayout(buttons);

  // The row argument is ignored; ChangesHtml reads the current row itself.
  connect(LstVersions, &QListWidget::currentRowChanged, this, [this] { showChanges(); });
  connect(BtnRevert, &QPushButton::clicked, this, &TFrmHistory::BtnRevertClick);
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
  uiFont.ScaleForm(this);
  // The constructor loads at once. When the case is missing, the message appears here and the list
  // stays empty.
  Reload();
}

bool TFrmHistory::Reload() {
  LstVersions->clear();
  versions_.clear();
  CaseComment comment;
  std::string path;
  if (!ShowCase(store_, id_, present_.fields, comment, path)) {
    prompter_.Message(kMsgNoSuchCase);
    return false;
  }
  // Only a rich-text comment is kept for the present state; a plain comment is reached through the
  // remark field in CommentText.
  present_.comment = comment.isRichText ? comment.text : std::string();
  setWindowTitle(QStringLiteral("历史版本 - ") + ToQString(present_.fields.name));
  // A failure to read the versions is reported but not fatal: whatever versions_ holds is still
  // listed.
  if (!LoadCaseVersions(store_, id_, versions_)) prompter_.Message(store_.LastMessage());
  for (const CaseVersion& v : versions_)
    LstVersions->addItem(
        QStringLiteral("版本 %1  ").arg(v.version) +
        QDateTime::fromSecsSinceEpoch(v.savedAt).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  BtnRevert->setEnabled(!versions_.empty());
  // Setting row 0 emits currentRowChanged, which renders its changes. With no versions, the pane
  // shows a plain note and revert stays disabled.
  if (!versions_.empty())
    LstVersions->setCurrentRow(0);
  else
    TxtChanges->setPlainText(ToQString(kNoVersions));
  return true;
}

QString TFrmHistory::ChangesHtml() const {
  const int row = LstVersions->currentRow();
  // No current row, or a row outside versions_, gives empty HTML.
  if (row < 0 || row >= static_cast<int>(versions_.size())) return {};
  const CaseVersion& v = versions_[static_cast<std::size_t>(row)];
  // Each version is compared with what replaced it: row 2 is compared with versions_[1], and row 0
  // with the present case.
  const CaseVersion& newer = row == 0 ? present_ : versions_[static_cast<std::size_t>(row) - 1];
  QString html = QStringLiteral("<p>此版本之后的修改：</p>");
  const std::vector<FieldChange> fields = ChangedFields(v.fields, newer.fields);
  if (!fields.empty()) {
    html += QStringLiteral("<table cellpadding='2'>");
    for (const FieldChange& c : fields)
      html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>→</td><td>%3</td></tr>")
                  .arg(Escaped(c.label), Escaped(c.before), Escaped(c.after));
    html += QStringLiteral("</table>");
  }
  // Comments are compared as plain text, and the diff section appears only when they differ.
  const std::string before = CommentText(v), after = CommentText(newer);
  if (before != after) {
    html += QStringLiteral("<p>评语：</p><pre>");
    for (const DiffLine& line : DiffLines(before, after)) {
      const QString text = Escaped(line.text);
      if (line.mark == LineMark::kRemoved)
        html += QStringLiteral("<span style='color:#b00000'>- %1</span>\n").arg(text);
      else if (line.mark == LineMark::kAdded)
        html += QStringLiteral("<span style='color:#006000'>+ %1</span>\n").arg(text);
      else
        html += QStringLiteral("  %1\n").arg(text);
    }
    html += QStringLiteral("</pre>");
  }
  // When neither the fields nor the comment changed, a short note is shown instead of an empty
  // pane.
  if (fields.empty() && before == after) html += QStringLiteral("<p>（没有改动）</p>");
  return html;
}

void TFrmHistory::showChanges() {
  TxtChanges->setHtml(ChangesHtml());
}

void TFrmHistory::BtnRevertClick() {
  const int row = LstVersions->currentRow();
  if (row < 0 || row >= static_cast<int>(versions_.size())) return;
  const int version = versions_[static_cast<std::size_t>(row)].version;
  if (!prompter_.Question("提示",
                          "要把“" + present_.fields.name + "”恢复为版本 " +
                              std::to_string(version) + " 吗？现在的内容会另存为一个新版本。",
                          true))
    return;
  if (!RevertCase(store_, id_, version)) {
    prompter_.Message(store_.LastMessage());
    return;
  }
  // The callback runs only after the reload succeeded, and it receives the fields as they are
  // after the revert.
  if (Reload() && reverted_) reverted_(present_.fields);
}

}  // namespace taiyi
