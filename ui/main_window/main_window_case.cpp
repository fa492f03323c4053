// The case on the main window: saving it (new or stored), opening a stored case into the
// panel and the comment editor, starting a new one, and the open case deleted elsewhere.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>
#include <algorithm>

#include "store/case_actions.h"
#include "store/record_data.h"
#include "store/store_messages.h"
#include "ui/case_tree/category_chooser.h"
#include "ui/judgements/judgement_tab.h"
#include "ui/main_window/editor_rtf.h"
#include "ui/main_window/input_panel_texts.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_parts.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/up_down.h"

namespace taiyi {
using namespace main_window_parts;
namespace {

constexpr char kNeedChartToSave[] = "请先排一个正确的盘后再保存";

}  // namespace

// ---------------------------------------------------------------- the current case

bool TFrmMain::treeIsBusy() {
  if (!(treeBusy_ ? treeBusy_() : caseTree_->TreeBusy())) return false;
  prompter_.Message(kMsgWaitForCases);
  return true;
}

void TFrmMain::showSaveState(SaveMode mode) {
  const bool stored = mode == SaveMode::StoredCase;
  judgementTab_->CaseChanged();
  sbtoSave_->setText(ToQString(stored ? "存旧" : "存新"));
  // A skin colours the button by its "stored" property; without one the palette does.
  sbtoSave_->setProperty("stored", stored);
  if (qApp->styleSheet().isEmpty()) {
    QPalette colours = sbtoSave_->palette();
    colours.setColor(QPalette::ButtonText, stored ? Qt::blue : Qt::black);
    sbtoSave_->setPalette(colours);
  } else {
    sbtoSave_->style()->unpolish(sbtoSave_);
    sbtoSave_->style()->polish(sbtoSave_);
  }
}

bool TFrmMain::chooseCategory(std::string& category) {
  std::vector<std::string> categories;
  store_.LoadCategories(categories);
  if (chooseCategory_) return chooseCategory_(categories, category);
  return ChooseCategory(categories, uiFont_, prompter_, this, category);
}

bool TFrmMain::SaveCase() {
  return saveCase() == SaveOutcome::kSaved;
}

TFrmMain::SaveOutcome TFrmMain::saveCase() {
  if (treeIsBusy()) return SaveOutcome::kFailed;
  if (!chartValid_) {
    prompter_.Information("提示", kNeedChartToSave);
    return SaveOutcome::kFailed;
  }
  QTextDocument& comment = *redtPingYu_->document();
  const std::string rtf = DocumentToRtf(comment);
  const std::string plain = PlainComment(comment);
  // Ids read before another program renumbered the store may name another case: the case on
  // screen is looked up again first, and a save that would now store a new case waits for
  // the user, who was told so.
  if (saveMode_ == SaveMode::StoredCase && caseTree_->RereadRenumberedStore() &&
      saveMode_ != SaveMode::StoredCase)
    return SaveOutcome::kFailed;
  if (saveMode_ == SaveMode::StoredCase) {
    const std::string question =
        kMsgAskUpdateCaseBefore + savedRecord_.name + kMsgAskUpdateCaseAfter;
    if (!prompter_.Question("提示", question, true)) return SaveOutcome::kDeclined;
    if (!SaveCaseChanges(store_, currentCaseId_, currentRecord_, rtf, plain, commentPath_)) {
      prompter_.Message(store_.LastMessage());
      // Refused because another program renumbered the store: the tree is read again and
      // the panel keeps its case as a new one (CurrentCaseRenumbered).
      caseTree_->RereadRenumberedStore();
      return SaveOutcome::kFailed;
    }
    comment.setModified(false);
    savedRecord_.name = currentRecord_.name;
    TRecordData saved = currentRecord_;
    saved.id = currentCaseId_;
    if (caseTree_->UpdateCaseNode(saved)) prompter_.Message(kMsgCaseChangesSaved);
    return SaveOutcome::kSaved;
  }
  std::string category;
  if (!chooseCategory(category)) return SaveOutcome::kDeclined;
  std::string path;
  const int id = SaveNewCase(store_, currentRecord_, category, rtf, plain, path);
  commentPath_ = path;
  if (id < 0) {
    prompter_.Message(store_.LastMessage());
    return SaveOutcome::kFailed;
  }
  caseTree_->AddCaseNode(currentRecord_);
  currentCaseId_ = id;
  saveMode_ = SaveMode::StoredCase;
  caseDetached_ = false;
  comment.setModified(false);
  showSaveState(saveMode_);
  savedRecord_ = currentRecord_;
  return SaveOutcome::kSaved;
}

void TFrmMain::recordToPanel(const TRecordData& r) {
  upDyear_->SetPosition(r.year);
  edtYear_->setText(QString::number(TypedYearOf(r.year)));
  cbom_->setCurrentIndex(std::clamp<int>(r.month, 1, 12) - 1);
  cbod_->setCurrentIndex(std::clamp<int>(r.day, 1, 31) - 1);
  cbos_->setCurrentIndex(std::clamp<int>(r.hour, 0, 23));
  cbomin_->setCurrentIndex(std::clamp<int>(r.minute, 0, 59));
  (r.lunar ? rdonl_ : rdogl_)->setChecked(true);
  chkrun_->setChecked(r.leapMonth);
  (r.male ? rdona_ : rdonv_)->setChecked(true);
  edtName_->setText(ToQString(r.name));
  cboJuStyle_->setCurrentIndex(std::clamp(static_cast<int>(r.kind), 0, kChartKindCount - 1));
  const int group =
      r.provinceIndex >= 0 && r.provinceIndex < cbodiZ_->count() ? r.provinceIndex : 0;
  cbodiZ_->setCurrentIndex(group);
  cbodiZClick();
  cbodiC_->setCurrentIndex(r.cityIndex >= 0 && r.cityIndex < cbodiC_->count() ? r.cityIndex : 0);
}

void TFrmMain::OpenCase(int id) {
  if (treeIsBusy()) return;
  TRecordData probe;
  if (!store_.LoadCase(id, probe)) return;
  QTextDocument& comment = *redtPingYu_->document();
  // A case that another program's compaction took out of the store still holds the user's
  // edit: it is offered for saving like that of a stored case.
  if ((saveMode_ == SaveMode::StoredCase || caseDetached_) && comment.isModified() &&
      prompter_.Question("提示", "当前命例评语已改变，要保存吗？", true, QuestionIcon::Warning) &&
      saveCase() == SaveOutcome::kFailed) {
    return;  // the changed comment stays on screen
  }
  // Read after the save: the case opened may be the one just saved.
  TRecordData record;
  CaseComment stored;
  std::string path;
  if (!ShowCase(store_, id, record, stored, path)) return;
  currentRecord_ = record;
  savedRecord_ = record;
  recordToPanel(record);
  saveMode_ = SaveMode::StoredCase;
  caseDetached_ = false;
  currentCaseId_ = id;
  commentPath_ = path;
  if (stored.isRichText) {
    redtPingYu_->clear();
    LoadRtfIntoDocument(stored.text, comment);
  } else {
    redtPingYu_->setPlainText(ToQString(stored.text));
  }
  // The comment as read is no change of the user's, whether the chart succeeds or not.
  comment.setModified(false);

  chartValid_ = false;
  if (!chartRecord(currentRecord_)) return;
  showSaveState(SaveMode::StoredCase);
}

void TFrmMain::BtoNewClick() {
  if (!prompter_.Question("新建", "确定要开始建立一个新案例吗?这将清除现有评语！", true)) return;
  if (saveMode_ == SaveMode::StoredCase && redtPingYu_->document()->isModified() &&
      prompter_.Question("提示", kCommentChanged, true, QuestionIcon::Warning) &&
      saveCase() == SaveOutcome::kFailed) {
    return;  // the changed comment stays on screen
  }
  chartImage_.fill(Qt::white);
  showChartImage();
  redtDuan_->clear();
  saveMode_ = SaveMode::NewCase;
  caseDetached_ = false;
  redtPingYu_->setPlainText(ToQString(kEmptyComment));
  redtPingYu_->document()->setModified(false);
  chartValid_ = false;
  showSaveState(SaveMode::NewCase);
  currentRecord_.extraPlaceIndex.fill(-1);
}

void TFrmMain::CurrentCaseRenumbered() {
  if (saveMode_ != SaveMode::StoredCase) return;
  // Compaction and restore keep a case's comment stem, which no other case holds: the case
  // on screen is found again under its new id.  A store that no longer holds it leaves the
  // chart and the comment on screen as a new case.
  const int id =
      savedRecord_.remarkFile.empty() ? 0 : store_.CaseIdOfCommentStem(savedRecord_.remarkFile);
  if (id > 0) {
    currentCaseId_ = id;
    prompter_.Message(RenumberedCaseFoundText(savedRecord_.name));
    return;
  }
  saveMode_ = SaveMode::NewCase;
  currentCaseId_ = 0;
  caseDetached_ = true;
  showSaveState(saveMode_);
  prompter_.Message(RenumberedCaseLostText(savedRecord_.name));
}

void TFrmMain::CurrentCaseDeleted() {
  redtDuan_->clear();
  chartValid_ = false;
  // Saving must not update a row that no longer exists (that would report a save and keep
  // nothing): the panel now holds a new case.
  saveMode_ = SaveMode::NewCase;
  showSaveState(saveMode_);
}

}  // namespace taiyi
