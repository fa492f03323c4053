// 历史版本: the earlier versions of one case with when each was replaced, what the change
// after it altered (the fields, and the comment's text line by line), and the command that
// makes the chosen version the case's present state again (itself kept as a new version).
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "platform/prompter.h"
#include "store/case_versions.h"
#include "store/record_base.h"

class QListWidget;
class QPushButton;
class QTextBrowser;

namespace taiyi {

class MUiFont;

class TFrmHistory final : public QDialog {
  Q_OBJECT

 public:
  TFrmHistory(MRecordBase& store, int id, MUiFont& uiFont, Prompter& prompter,
              QWidget* parent = nullptr);

  // Called with the case after a version was restored.
  void SetReverted(std::function<void(const TRecordData& record)> reverted) {
    reverted_ = std::move(reverted);
  }
  // Reads the case and its versions again; false (with the message shown) when the case is
  // gone.
  bool Reload();
  int VersionCount() const { return static_cast<int>(versions_.size()); }
  // The change shown for the selected version, as HTML.
  QString ChangesHtml() const;

  // 恢复此版本
  void BtnRevertClick();

 private:
  void showChanges();

  MRecordBase& store_;
  int id_;
  Prompter& prompter_;
  std::function<void(const TRecordData&)> reverted_;
  CaseVersion present_;                // the case as it is now
  std::vector<CaseVersion> versions_;  // newest first: each was replaced by the one before

  QListWidget* LstVersions = nullptr;
  QTextBrowser* TxtChanges = nullptr;
  QPushButton* BtnRevert = nullptr;
  QPushButton* BtnClose = nullptr;
};

}  // namespace taiyi
