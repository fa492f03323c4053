// The help window: the user manual (a table of contents, a search line and the text) and the
// version history, on tab pages.
#pragma once

#include <QDialog>

class QLineEdit;
class QTextBrowser;
class QTreeWidget;

namespace taiyi {

class MUiFont;

class TFrmTxtHelp final : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmTxtHelp(MUiFont& uiFont, QWidget* parent = nullptr);

  // Finds the next place of text in the manual (from the top again after the last one);
  // false when the manual does not hold it.
  bool FindInManual(const QString& text);

 private:
  QWidget* manualPage();

  QTreeWidget* contents_ = nullptr;
  QLineEdit* search_ = nullptr;
  QTextBrowser* manual_ = nullptr;
};

}  // namespace taiyi
