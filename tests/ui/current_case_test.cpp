/*
 * Tests how the main window handles its current case: saving a charted panel as a new case under a
 * chosen category with a comment file named after the name and time, updating a stored case after
 * a question, opening cases while offering to save a changed comment, starting afresh, deleting
 * from the tree, keeping the case when another program renumbers the store, and refusing store
 * commands while the tree is busy. The fixtures open the window, fill and chart the panel, save
 * cases, read comment files and count the prompter's boxes. Each test then checks stored rows,
 * files, the save button caption and widgets found by object name.
 */
#include <gtest/gtest.h>

#include <functional>

#include "store/whole_store.h"
#include "ui/main_window/main_window_parts.h"
#include "ui/main_window_fixture.h"

namespace taiyi::test {
namespace {

TEST_F(CurrentCaseTest, SavingANewCaseNeedsAChartAndACategory) {
  auto w = OpenWithChooser();
  // With no chart, the save is refused with a hint before any category is chosen.
  EXPECT_FALSE(w->SaveCase());
  EXPECT_EQ(prompter_.ShownBoxes().back().title, "提示");
  EXPECT_EQ(prompter_.LastText(), "请先排一个正确的盘后再保存");

  FillPanel(*w);
  w->BtnpaiClick();
  // With the category chooser cancelled, nothing is written: no row, no comment file, and the
  // window stays in new-case mode.
  chooseOk_ = false;
  EXPECT_FALSE(w->SaveCase());
  EXPECT_EQ(store_.ReadPrimaryId(), 0);
  EXPECT_TRUE(ListFiles(folder_.CommentDir(), "*.rtf").empty());
  EXPECT_EQ(w->CurrentSaveMode(), TFrmMain::SaveMode::NewCase);
  EXPECT_EQ(Find<QPushButton>(*w, "SbtoSave")->text(), QStringLiteral("存新"));
}

TEST_F(CurrentCaseTest, ANewCaseIsStoredWithItsCommentAndItsTreeNode) {
  auto w = OpenWithChooser();
  const int id = SaveNew(*w, "张三", "他's 好人\n第二行");
  ASSERT_GT(id, 0);
  EXPECT_EQ(w->CurrentSaveMode(), TFrmMain::SaveMode::StoredCase);
  auto* save = Find<QPushButton>(*w, "SbtoSave");
  EXPECT_EQ(save->text(), QStringLiteral("存旧"));
  EXPECT_FALSE(Find<QTextEdit>(*w, "RedtPingYu")->document()->isModified());

  TRecordData stored;
  ASSERT_TRUE(store_.LoadCase(id, stored));
  EXPECT_EQ(stored.name, "张三");
  EXPECT_EQ(stored.className, "朋友");
  // The stored text drops the apostrophe that the comment file keeps: "他's" is stored as "他s".
  EXPECT_EQ(stored.remarkText, "他s 好人\n第二行");
  // The file name is the name, an underscore, and the panel's year, month, day, hour and minute.
  EXPECT_EQ(stored.remarkFile, "张三_198403051430");
  EXPECT_EQ(w->CommentPath(), folder_.CommentDir() + "张三_198403051430.rtf");
  EXPECT_EQ(StoredComment(w->CommentPath()), "他's 好人\n第二行");

  const QAbstractItemModel* tree = Find<QTreeView>(*w, "Tree")->model();
  ASSERT_EQ(tree->rowCount(), 1);
  EXPECT_EQ(tree->index(0, 0).data().toString(), QStringLiteral("朋友"));
  ASSERT_EQ(tree->rowCount(tree->index(0, 0)), 1);
  EXPECT_EQ(tree->index(0, 0, tree->index(0, 0)).data().toString(), ToQString(CaseCaption(stored)));

  // A second case of the same name and minute gets its own comment file.
  const int second = SaveNew(*w, "张三", "另一个");
  EXPECT_NE(second, id);
  // A clash of name and minute gets the suffix _0, and the first file is left as it was.
  EXPECT_EQ(w->CommentPath(), folder_.CommentDir() + "张三_198403051430_0.rtf");
  EXPECT_EQ(StoredComment(folder_.CommentDir() + "张三_198403051430.rtf"), "他's 好人\n第二行");
}

TEST_F(MainWindowTest, ANewCaseTakesTheCategoryChosenInTheChooser) {
  auto w = Open();
  ASSERT_TRUE(store_.SaveCategories({"客户", "家人"}));
  FillPanel(*w);
  w->BtnpaiClick();
  // MainWindowTest uses the real chooser dialog. The zero-delay timer picks index 1 (家人) inside
  // the dialog's modal loop that SaveCase starts.
  QTimer::singleShot(0, [] {
    QWidget* chooser = QApplication::activeModalWidget();
    ASSERT_NE(chooser, nullptr);
    chooser->findChild<QComboBox*>("CboFenLei")->setCurrentIndex(1);
    chooser->findChild<QPushButton*>("Btnok")->click();
  });
  ASSERT_TRUE(w->SaveCase()) << prompter_.LastText();
  TRecordData stored;
  ASSERT_TRUE(store_.LoadCase(w->CurrentCaseId(), stored));
  EXPECT_EQ(stored.className, "家人");
}

TEST_F(CurrentCaseTest, AFailedInsertIsReportedAndLeavesTheNewCase) {
  auto w = OpenWithChooser();
  FillPanel(*w);
  w->BtnpaiClick();
  // The database cannot be opened any more: a folder stands where the file was.
  ASSERT_TRUE(DeleteFile(folder_.Dat() + "TaiYi.db"));
  ASSERT_TRUE(CreateDirs(folder_.Dat() + "TaiYi.db"));
  EXPECT_FALSE(w->SaveCase());
  EXPECT_EQ(prompter_.ShownBoxes().back().kind, ScriptedPrompter::Kind::Message);
  EXPECT_FALSE(prompter_.LastText().empty());
  EXPECT_EQ(w->CurrentSaveMode(), TFrmMain::SaveMode::NewCase);
  EXPECT_EQ(Find<QPushButton>(*w, "SbtoSave")->text(), QStringLiteral("存新"));
  // The failed insert adds no tree node and leaves the new-case state.
  EXPECT_EQ(Find<QTreeView>(*w, "Tree")->model()->rowCount(), 0);
}

TEST_F(CurrentCaseTest, SavingAStoredCaseAsksAndUpdatesRowFileAndNode) {
  auto w = OpenWithChooser();
  const int id = SaveNew(*w, "李四", "旧评语");
  Find<QLineEdit>(*w, "EdtName")->setText(QStringLiteral("李四改"));
  w->BtnpaiClick();
  SetComment(*w, "新评语");

  // A no to the update question saves nothing, so the file still holds the old comment.
  prompter_.AnswerQuestion(false);
  EXPECT_FALSE(w->SaveCase());
  EXPECT_EQ(prompter_.LastText(), "要修改“李四”这条记录吗？");
  EXPECT_EQ(StoredComment(w->CommentPath()), "旧评语");

  prompter_.AnswerQuestion(true);
  EXPECT_TRUE(w->SaveCase());
  EXPECT_EQ(prompter_.LastText(), "已保存编辑后的命例。");
  TRecordData stored;
  ASSERT_TRUE(store_.LoadCase(id, stored));
  EXPECT_EQ(stored.name, "李四改");
  EXPECT_EQ(stored.remarkText, "新评语");
  EXPECT_EQ(StoredComment(w->CommentPath()), "新评语");
  EXPECT_EQ(w->SavedRecord().name, "李四改");
  EXPECT_EQ(w->Cases().FindCaseNode(id).data().toString(), ToQString(CaseCaption(stored)));

  // Without its node in the tree the case is stored without the message.
  w->Cases().BuildCaseTree({});
  SetComment(*w, "第三版");
  const std::size_t before = Boxes();
  prompter_.AnswerQuestion(true);
  EXPECT_TRUE(w->SaveCase());
  EXPECT_EQ(Boxes(), before + 1);  // the question only
  EXPECT_EQ(StoredComment(w->CommentPath()), "第三版");
}

TEST_F(CurrentCaseTest, OpeningACaseSavesTheChangedCommentOfTheOneBefore) {
  auto w = OpenWithChooser();
  const int a = SaveNew(*w, "甲", "甲的评语");
  const std::string pathA = w->CommentPath();
  // The trailing 1 gives b a year chart, as the checks after opening it show.
  const int b = SaveNew(*w, "乙", "乙的评语", 1);
  ASSERT_NE(a, b);

  w->OpenCase(a);
  EXPECT_EQ(Comment(*w), "甲的评语");
  EXPECT_EQ(Find<QLineEdit>(*w, "EdtName")->text(), QStringLiteral("甲"));
  EXPECT_EQ(w->CurrentCaseId(), a);
  EXPECT_TRUE(w->ChartValid());
  SetComment(*w, "甲的新评语");

  // Opening b first asks whether to save a's changed comment, then asks the usual update question.
  prompter_.AnswerQuestion(true);  // save the changed comment
  prompter_.AnswerQuestion(true);  // 要修改…
  w->OpenCase(b);
  EXPECT_EQ(StoredComment(pathA), "甲的新评语");
  EXPECT_EQ(w->CurrentCaseId(), b);
  EXPECT_EQ(Comment(*w), "乙的评语");
  EXPECT_EQ(Find<QLineEdit>(*w, "EdtName")->text(), QStringLiteral("乙"));
  EXPECT_EQ(Find<QComboBox>(*w, "CboJuStyle")->currentIndex(), 1);
  EXPECT_EQ(w->CurrentRecord().kind, ChartKind::kYear);
  EXPECT_FALSE(Find<QTextEdit>(*w, "RedtPingYu")->document()->isModified());

  // An id that is not stored changes nothing.
  w->OpenCase(b + 100);
  EXPECT_EQ(w->CurrentCaseId(), b);
}

TEST_F(CurrentCaseTest, ACaseWithoutItsCommentFileShowsTheStoredText) {
  auto w = OpenWithChooser();
  const int id = SaveNew(*w, "丙", "存着的评语");
  ASSERT_TRUE(DeleteFile(w->CommentPath()));
  prompter_.AnswerQuestion(true);
  // The yes answers the new-case question, so the case is read back from the store rather than
  // from the window.
  w->BtoNewClick();
  w->OpenCase(id);
  // With the comment file gone, the remark text from the row is shown.
  EXPECT_EQ(Comment(*w), "存着的评语");
}

TEST_F(CurrentCaseTest, NewKeepsThePanelAndAsksForTheChangedComment) {
  auto w = OpenWithChooser();
  SaveNew(*w, "丁", "评语一");
  SetComment(*w, "改过的评语");
  // A no to the new-case question changes nothing.
  prompter_.AnswerQuestion(false);
  w->BtoNewClick();
  EXPECT_EQ(prompter_.ShownBoxes().back().title, "新建");
  EXPECT_EQ(w->CurrentSaveMode(), TFrmMain::SaveMode::StoredCase);

  prompter_.AnswerQuestion(true);   // start a new case
  prompter_.AnswerQuestion(false);  // do not save the changed comment
  w->BtoNewClick();
  EXPECT_EQ(prompter_.LastText(), "当前评语文本已改变，要保存吗？");
  EXPECT_EQ(prompter_.ShownBoxes().back().icon, QuestionIcon::Warning);
  EXPECT_EQ(StoredComment(w->CommentPath()), "评语一");
  EXPECT_EQ(w->CurrentSaveMode(), TFrmMain::SaveMode::NewCase);
  EXPECT_FALSE(w->ChartValid());
  EXPECT_EQ(Comment(*w), "输入自己的评语：");
  EXPECT_EQ(Find<QPushButton>(*w, "SbtoSave")->text(), QStringLiteral("存新"));
  EXPECT_TRUE(Find<QTextEdit>(*w, "RedtDuan")->toPlainText().isEmpty());
  // A new case clears the chart and the comment but keeps what was typed in the panel, such as the
  // name.
  EXPECT_EQ(Find<QLineEdit>(*w, "EdtName")->text(), QStringLiteral("丁"));

  EXPECT_FALSE(w->SaveCase());
  EXPECT_EQ(prompter_.LastText(), "请先排一个正确的盘后再保存");
  w->BtnpaiClick();
  EXPECT_TRUE(w->SaveCase());
  // The earlier file 丁_198403051430.rtf still exists, so this one takes the _0 suffix.
  EXPECT_EQ(w->CommentPath(), folder_.CommentDir() + "丁_198403051430_0.rtf");
}

TEST_F(CurrentCaseTest, StoreCommandsWaitForTheTree) {
  auto w = OpenWithChooser();
  const int id = SaveNew(*w, "戊", "评语");
  w->SetTreeBusyCheck([] { return true; });
  EXPECT_FALSE(w->SaveCase());
  EXPECT_EQ(prompter_.LastText(), "请等待案例加载完毕！");
  prompter_.AnswerQuestion(true);
  // Starting a new case is allowed while busy; opening a case is not.
  w->BtoNewClick();  // uses neither the tree nor the store
  w->OpenCase(id);
  EXPECT_EQ(prompter_.LastText(), "请等待案例加载完毕！");
  EXPECT_EQ(w->CurrentSaveMode(), TFrmMain::SaveMode::NewCase);
}

TEST_F(CurrentCaseTest, ClosingOffersToSaveTheChangedComment) {
  auto w = OpenWithChooser();
  SaveNew(*w, "己", "原来");
  SetComment(*w, "关闭前改的");
  // A save that is refused keeps the window open with the changed comment.
  bool busy = true;
  w->SetTreeBusyCheck([&busy] { return busy; });
  prompter_.AnswerQuestion(true);  // close
  prompter_.AnswerQuestion(true);  // save the comment
  // The save is refused while the tree is busy, so close returns false and the changed comment
  // stays on screen.
  EXPECT_FALSE(w->close());
  EXPECT_EQ(prompter_.LastText(), "请等待案例加载完毕！");
  EXPECT_EQ(Comment(*w), "关闭前改的");
  EXPECT_TRUE(InitUnchanged());

  busy = false;
  prompter_.AnswerQuestion(true);  // close
  prompter_.AnswerQuestion(true);  // save the comment
  prompter_.AnswerQuestion(true);  // 要修改…
  EXPECT_TRUE(w->close());
  EXPECT_EQ(StoredComment(w->CommentPath()), "关闭前改的");
}

TEST_F(CurrentCaseTest, DeletingTheViewedCaseFromTheTreeLeavesANewCase) {
  auto w = OpenWithChooser();
  const int id = SaveNew(*w, "庚", "评语");
  const std::string path = w->CommentPath();
  auto* tree = Find<QTreeView>(*w, "Tree");
  tree->setCurrentIndex(w->Cases().FindCaseNode(id));
  prompter_.AnswerQuestion(true);  // 确定要删除…
  prompter_.AnswerQuestion(true);  // 确定要删除当前正在查看的案例吗？
  w->Cases().DeleteSelectedCase();
  TRecordData gone;
  EXPECT_FALSE(store_.LoadCase(id, gone));
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(w->CurrentSaveMode(), TFrmMain::SaveMode::NewCase);
  EXPECT_EQ(Find<QPushButton>(*w, "SbtoSave")->text(), QStringLiteral("存新"));
  EXPECT_TRUE(Find<QTextEdit>(*w, "RedtDuan")->toPlainText().isEmpty());
  EXPECT_FALSE(w->SaveCase());
  EXPECT_EQ(prompter_.LastText(), "请先排一个正确的盘后再保存");

  // Charted again, the panel is stored as a case of its own.
  w->BtnpaiClick();
  EXPECT_TRUE(w->SaveCase());
  EXPECT_NE(w->CurrentCaseId(), id);
  TRecordData again;
  EXPECT_TRUE(store_.LoadCase(w->CurrentCaseId(), again));
}

TEST_F(CurrentCaseTest, AfterAnotherProgramRenumbersTheStoreTheOpenCaseAndItsEditStay) {
  auto w = OpenWithChooser();
  const int gone = SaveNew(*w, "甲", "甲的评语");
  SaveNew(*w, "乙", "乙的评语");
  const int open = SaveNew(*w, "丙", "丙的评语");
  ASSERT_TRUE(store_.RemoveCase(gone));
  SetComment(*w, "丙的新评语");
  const auto otherProgram = [this](const std::function<void(MRecordBase&)>& work) {
    MRecordBase other;
    ASSERT_EQ(other.Open(store_.DbPath(), folder_.root, false), 0);
    work(other);
  };
  // Compaction leaves two cases: 乙 becomes 1 and 丙 becomes 2, one below its old id.
  otherProgram([](MRecordBase& other) { ASSERT_EQ(Compact(other, {}), 2); });

  // 刷新显示 finds the case on screen under its new id and says so; 存旧 saves it there.
  w->Cases().N19Click();
  EXPECT_EQ(prompter_.LastText(), main_window_parts::RenumberedCaseFoundText("丙"));
  EXPECT_EQ(w->CurrentSaveMode(), TFrmMain::SaveMode::StoredCase);
  EXPECT_EQ(w->CurrentCaseId(), open - 1);
  prompter_.AnswerQuestion(true);  // 要修改“丙”这条记录吗？
  ASSERT_TRUE(w->SaveCase()) << prompter_.LastText();
  TRecordData r;
  ASSERT_TRUE(store_.LoadCase(open - 1, r));
  EXPECT_EQ(r.remarkText, "丙的新评语");
  // The save updated the renumbered row instead of adding a copy.
  EXPECT_EQ(store_.PrimaryId(), 2);  // no duplicate

  // A store that no longer holds it: the case stays on screen as a new one, and opening
  // another case first offers the changed comment for saving.
  SetComment(*w, "丙的第三版");
  otherProgram([&](MRecordBase& other) {
    ASSERT_TRUE(other.RemoveCase(open - 1));
    // The other program removes 丙 and compacts, so only 乙 remains, as id 1.
    ASSERT_EQ(Compact(other, {}), 1);
  });
  w->Cases().N19Click();
  EXPECT_EQ(prompter_.LastText(), main_window_parts::RenumberedCaseLostText("丙"));
  EXPECT_EQ(w->CurrentSaveMode(), TFrmMain::SaveMode::NewCase);
  EXPECT_EQ(Find<QPushButton>(*w, "SbtoSave")->text(), QStringLiteral("存新"));
  prompter_.AnswerQuestion(true);  // 当前命例评语已改变，要保存吗？
  w->OpenCase(1);
  // The changed comment is saved first, as a new case through the chooser, taking id 2; case 1 (乙)
  // then opens.
  EXPECT_EQ(prompter_.LastText(), "当前命例评语已改变，要保存吗？");
  EXPECT_EQ(Comment(*w), "乙的评语");
  ASSERT_TRUE(store_.LoadCase(2, r));  // saved as a new case (category chooser) first
  EXPECT_EQ(r.name, "丙");
  EXPECT_EQ(r.remarkText, "丙的第三版");
}

TEST_F(CurrentCaseTest, TheOpenCaseMovedInTheTreeIsSavedInItsNewCategory) {
  auto w = OpenWithChooser();
  const int id = SaveNew(*w, "子", "评语");
  w->SetCategoryChooser([](const std::vector<std::string>&, std::string& chosen) {
    chosen = "家人";
    return true;
  });
  SaveNew(*w, "丑", "评语");  // makes the second category node
  w->OpenCase(id);
  Find<QTreeView>(*w, "Tree")->setCurrentIndex(w->Cases().FindCaseNode(id));
  w->Cases().TreeMouseDown();
  // Only one other category exists, so the move menu has one action.
  ASSERT_EQ(w->Cases().MoveMenu()->actions().size(), 1);
  w->Cases().MoveCase(w->Cases().MoveMenu()->actions().front());
  SetComment(*w, "移动后的评语");
  prompter_.AnswerQuestion(true);
  // The window's record takes the category the tree moved the case to, so the update does not put
  // it back.
  ASSERT_TRUE(w->SaveCase());
  TRecordData stored;
  ASSERT_TRUE(store_.LoadCase(id, stored));
  EXPECT_EQ(stored.className, "家人");
}

TEST_F(CurrentCaseTest, TheTreeShowsTheStoredCasesAndOpensThem) {
  int first = 0;
  {
    auto w = OpenWithChooser();
    first = SaveNew(*w, "辛", "辛的评语");
    SaveNew(*w, "壬", "壬的评语", 1);
  }
  auto w = OpenWithChooser();
  auto* tree = Find<QTreeView>(*w, "Tree");
  ASSERT_EQ(tree->model()->rowCount(), 1);
  EXPECT_EQ(tree->model()->index(0, 0).data().toString(), QStringLiteral("朋友"));
  EXPECT_EQ(tree->model()->rowCount(tree->model()->index(0, 0)), 2);
  EXPECT_EQ(w->Cases().RecordCount(), 2);

  tree->setCurrentIndex(w->Cases().FindCaseNode(first));
  w->Cases().OpenSelectedCase();
  EXPECT_EQ(w->CurrentCaseId(), first);
  EXPECT_EQ(Comment(*w), "辛的评语");
  EXPECT_TRUE(w->ChartValid());
  EXPECT_EQ(Find<QPushButton>(*w, "SbtoSave")->text(), QStringLiteral("存旧"));
}

TEST_F(CurrentCaseTest, DeletingEveryCaseEndsTheProgramWithoutTheClosingSteps) {
  auto w = OpenWithChooser();
  SaveNew(*w, "癸", "评语");
  SetComment(*w, "未保存的改动");
  // With the random source fixed at 3, the input 3333 is the answer the N2 command accepts.
  w->Database().SetRandom([] { return 3; });
  prompter_.AnswerQuestion(true);
  prompter_.AnswerInput("3333");
  const std::size_t before = Boxes();
  w->findChild<QAction*>("N2")->trigger();
  EXPECT_TRUE(w->Ending());
  EXPECT_FALSE(w->isVisible());
  TRecordData gone;
  EXPECT_FALSE(store_.LoadCase(1, gone)) << prompter_.LastText();
  EXPECT_TRUE(InitUnchanged());
  // The program ends without its closing question, even though a changed comment was never saved.
  for (std::size_t i = before; i < Boxes(); ++i)
    EXPECT_NE(prompter_.ShownBoxes()[i].text, "确定要关闭软件吗？");
}

// An export shows its progress in its own dialog: the open case's comment stays, unchanged
// and unmodified.
TEST_F(CurrentCaseTest, AnExportLeavesTheOpenCasesCommentAsItWas) {
  auto w = OpenWithChooser();
  SaveNew(*w, "甲", "甲的评语");
  w->Database().SetFolderChooser([this](const std::string&, std::string& folder) {
    folder = dir_.file("out");
    return CreateDirs(folder);
  });
  // The no answers the closing question about opening the output folder.
  prompter_.AnswerQuestion(false);  // do not open the folder
  // The zero-delay timer drives the export dialog inside its modal loop: it checks every category
  // and then confirms.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TFrmExportClass*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QCheckBox*>("ChkAll")->setChecked(true);
    dialog->ChkAllClick();
    dialog->BitBtn1Click();
  });
  w->findChild<QAction*>("db2")->trigger();
  EXPECT_EQ(ListFiles(dir_.file("out"), "*.db").size(), 1u) << prompter_.LastText();
  EXPECT_EQ(Comment(*w), "甲的评语");
  EXPECT_FALSE(Find<QTextEdit>(*w, "RedtPingYu")->document()->isModified());
}

TEST_F(CurrentCaseTest, WholeDatabaseCommandsWaitForTheTree) {
  auto w = OpenWithChooser();
  w->SetTreeBusyCheck([] { return true; });
  // Whole-database commands such as N7 are refused with the wait message while the tree is busy.
  w->findChild<QAction*>("N7")->trigger();
  EXPECT_EQ(prompter_.LastText(), "请等待案例加载完毕！");
}

}  // namespace
}  // namespace taiyi::test
