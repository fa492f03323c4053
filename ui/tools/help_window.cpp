/*
 * Builds the help dialog: a manual tab with a heading tree, a search row and the text browser, and
 * a history tab with the built-in news text. The manual resource is read twice: once by the
 * browser through its URL, and once as raw HTML to build the tree. Each tree item carries a
 * heading anchor that the browser scrolls to. The search row calls FindInManual.
 */
#include "ui/tools/help_window.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "news_history.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/ui_font.h"

namespace taiyi {
namespace {

// The manual, built into the program from docs/manual.
constexpr char kManualFile[] = ":/manual/index.html";
constexpr char kManualUrl[] = "qrc:/manual/index.html";

QTextEdit* HistoryPage() {
  auto* page = new QTextEdit;
  page->setObjectName("MeoHistory");
  page->setReadOnly(true);
  page->setPlainText(ToQString(kNewsHistory));
  return page;
}

// The table of contents from the manual's headings: <h2 id="…"> chapters and the
// <h3 id="…"> sections below each; an item holds its heading's anchor.
void FillContents(QTreeWidget& contents, const QString& html) {
  // \1 makes the closing tag match the opening level. The lazy (.*?) with dot-matches-all lets a
  // heading span lines without swallowing the next one. Only headings whose id attribute follows
  // the tag name directly are matched.
  static const QRegularExpression heading(R"re(<h([23]) id="([^"]*)">(.*?)</h\1>)re",
                                          QRegularExpression::DotMatchesEverythingOption);
  QTreeWidgetItem* chapter = nullptr;
  for (auto it = heading.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // Inner markup and entities in the heading become plain text for the tree item.
    const QString title = QTextDocumentFragment::fromHtml(m.captured(3)).toPlainText();
    // An h3 that comes before any h2 becomes a top-level item and then serves as the chapter for
    // the sections after it.
    QTreeWidgetItem* item = m.captured(1) == "2" || chapter == nullptr
                                ? (chapter = new QTreeWidgetItem(&contents, {title}))
                                : new QTreeWidgetItem(chapter, {title});
    item->setData(0, Qt::UserRole, m.captured(2));
  }
}

}  // namespace

TFrmTxtHelp::TFrmTxtHelp(MUiFont& uiFont, QWidget* parent) : QDialog(parent) {
  setObjectName("FrmTxtHelp");
  setWindowTitle(ToQString("软件帮助"));
  auto* pages = new QTabWidget(this);
  pages->setObjectName("PageHelp");
  pages->addTab(manualPage(), ToQString("使用说明"));
  pages->addTab(HistoryPage(), ToQString("升级改进历史"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* col = new QVBoxLayout(this);
  col->addWidget(pages);
  col->addWidget(buttons);
  resize(900, 640);
  uiFont.ScaleForm(this);
  // search_ exists only after manualPage has run, so the focus is set at the end.
  search_->setFocus();
}

QWidget* TFrmTxtHelp::manualPage() {
  auto* page = new QWidget;
  manual_ = new QTextBrowser;
  manual_->setObjectName("MeoUsage");
  manual_->setOpenExternalLinks(true);
  manual_->setSource(QUrl(kManualUrl));

  contents_ = new QTreeWidget;
  contents_->setObjectName("TreeContents");
  contents_->setHeaderLabel(ToQString("目录"));
  QFile file(kManualFile);
  // When the resource cannot be opened the tree stays empty, and the browser still shows what it
  // loaded itself.
  if (file.open(QIODevice::ReadOnly)) FillContents(*contents_, QString::fromUtf8(file.readAll()));
  contents_->expandAll();
  connect(contents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr) manual_->scrollToAnchor(item->data(0, Qt::UserRole).toString());
  });

  search_ = new QLineEdit;
  search_->setObjectName("EdtSearch");
  search_->setPlaceholderText(ToQString("在手册中查找"));
  search_->setClearButtonEnabled(true);
  auto* next = new QPushButton(ToQString("查找下一个"));
  next->setObjectName("BtnSearch");
  auto* notFound = new QLabel;
  notFound->setObjectName("LabNotFound");
  const auto find = [this, notFound] {
    // Empty search text counts as found, which clears the not-found message.
    const bool found = search_->text().isEmpty() || FindInManual(search_->text());
    notFound->setText(found ? QString() : ToQString("没有找到"));
  };
  connect(search_, &QLineEdit::returnPressed, this, find);
  connect(next, &QPushButton::clicked, this, find);

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(search_, 1);
  searchRow->addWidget(next);
  searchRow->addWidget(notFound);
  auto* split = new QSplitter;
  split->addWidget(contents_);
  split->addWidget(manual_);
  // Extra width goes to the browser pane at index 1.
  split->setStretchFactor(1, 3);
  auto* col = new QVBoxLayout(page);
  col->setContentsMargins(0, 0, 0, 0);
  col->addLayout(searchRow);
  col->addWidget(split, 1);
  return page;
}

bool TFrmTxtHelp::FindInManual(const QString& text) {
  // Searches forward from the cursor. When that fails, the cursor moves to the start and the
  // search runs once more, so a match above the cursor is found by wrapping round. Returns false
  // only when neither pass finds the text.
  if (manual_->find(text)) return true;
  manual_->moveCursor(QTextCursor::Start);
  return manual_->find(text);
}

}  // namespace taiyi
