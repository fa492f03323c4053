// 回收站: the removed cases (name, moment, category, when removed) with the commands that
// restore one, delete one for good and empty the trash.  Restored cases are handed to the
// caller (the case tree adds their nodes).
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "platform/prompter.h"
#include "store/case_trash.h"
#include "store/record_base.h"

class QPushButton;
class QTableWidget;

namespace taiyi {

class MUiFont;

class TFrmTrash final : public QDialog {
  Q_OBJECT

 public:
  TFrmTrash(MRecordBase& store, MUiFont& uiFont, Prompter& prompter, QWidget* parent = nullptr);

  // Called with each case restored (its new id in record.id).
  void SetRestored(std::function<void(const TRecordData& record)> restored) {
    restored_ = std::move(restored);
  }
  // Reads the entries again.
  void Reload();
  int EntryCount() const { return static_cast<int>(entries_.size()); }

  // 恢复: the selected entry back into the store.
  void BtnRestoreClick();
  // 彻底删除: the selected entry, after a question.
  void BtnPurgeClick();
  // 清空回收站: every entry, after a question.
  void BtnEmptyClick();

 private:
  // The selected entry, or null after telling the user to choose one.
  const TrashEntry* selected();

  MRecordBase& store_;
  Prompter& prompter_;
  std::function<void(const TRecordData&)> restored_;
  std::vector<TrashEntry> entries_;

  QTableWidget* GridTrash = nullptr;
  QPushButton* BtnRestore = nullptr;
  QPushButton* BtnPurge = nullptr;
  QPushButton* BtnEmpty = nullptr;
  QPushButton* BtnClose = nullptr;
};

}  // namespace taiyi
