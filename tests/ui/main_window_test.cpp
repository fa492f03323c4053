/*
 * Tests of the main window's start, close, panel, flow, tools and shortcuts, each built on
 * MainWindowTest: every test gets a fresh application folder whose init.ini places a 400×400
 * window at (10,10), a scripted prompter that records each box and takes its answer before the
 * call that asks, and Open(), which builds and shows the window on the fixture's store. Modal
 * dialogs are driven by a zero-delay QTimer queued before the command that opens them, so the
 * callback runs inside the dialog's own event loop and finds it as the active modal widget. Many
 * tests count boxes before and after a step to tell whether that step showed one.
 */
#include <gtest/gtest.h>

#include "ui/main_window_fixture.h"

namespace taiyi::test {
namespace {

TEST_F(MainWindowTest, FirstStartFitsTheScreenAndShowsTheChartOfNow) {
  // Without init.ini the window has no stored placement and is treated as a first start.
  FirstStart();
  auto w = Open();
  // The title as the built case tree leaves it.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("墨衡太乙神数 1.3 "));
  // About 80% of the screen, centred.
  const QRect free = w->screen()->availableGeometry();
  // The size is integer four fifths of the free area: a 1920×1040 area gives 1536×832, placed 192
  // and 104 pixels in from its top left.
  EXPECT_EQ(w->size(), QSize(free.width() * 4 / 5, free.height() * 4 / 5));
  EXPECT_EQ(w->pos(), free.topLeft() + QPoint((free.width() - w->width()) / 2,
                                              (free.height() - w->height()) / 2));
  // The tree shows a whole caption.
  auto* tree = Find<QTreeView>(*w, "Tree");
  // A first start widens the tree past the 180 pixels a later start gets from its defaults, so a
  // whole caption shows.
  EXPECT_GE(Find<QSplitter>(*w, "Splitter1")->sizes().front(), CaseTreeWidthForCaptions(*tree));
  EXPECT_GT(CaseTreeWidthForCaptions(*tree), 180);
  EXPECT_EQ(Find<QSplitter>(*w, "SplitterDuan")->sizes().back(), 80);
  // The chart of the moment the panel was set to.
  EXPECT_TRUE(w->ChartValid());
  EXPECT_EQ(w->CurrentRecord().year, QDate::currentDate().year());
  EXPECT_EQ(w->CurrentRecord().kind, ChartKind::kLife);
  EXPECT_FALSE(Find<QTextEdit>(*w, "RedtDuan")->toPlainText().isEmpty());
  // The next start restores what this one saved.
  w->move(free.topLeft() + QPoint(5, 7));
  // Closing asks a question; the yes must be queued first, or the close is refused and init.ini is
  // not written.
  prompter_.AnswerQuestion(true);
  ASSERT_TRUE(w->close());
  // The reopened window reads the init.ini the close just wrote: the moved position and the
  // first-start size come back.
  w = Open();
  EXPECT_EQ(w->pos(), free.topLeft() + QPoint(5, 7));
  EXPECT_EQ(w->size(), QSize(free.width() * 4 / 5, free.height() * 4 / 5));
  // Only a first start draws a chart by itself.
  EXPECT_FALSE(w->ChartValid());
}

// A first start draws the chart at the largest size its page shows whole and keeps that size;
// on a small screen the page takes room from the tree and the comment.  A chart size the user
// has saved stays.
TEST_F(MainWindowTest, FirstStartSizesTheChartForItsPage) {
  // One start per case: the window size it is given, the chart settings file written before it,
  // and the font size it must end with.
  struct Case {
    QSize window;
    const char* savedSize;  // dat/set.ini, or nothing
    int fontSize;           // 0: whatever fits
  };
  // On the smaller window the fitted size is 9, the smallest the zoom commands allow; a saved 12
  // is kept even though the page may not show it whole.
  const Case cases[] = {{{1280, 800}, nullptr, 0},
                        {{1024, 640}, nullptr, 9},
                        {{1280, 800}, "[chart]\r\nfontSize=12\r\n", 12}};
  for (const Case& c : cases) {
    // FirstStart asserts that init.ini can be deleted, so each case except the last must close its
    // window, which writes init.ini again; the saved-size case is last because it skips that
    // close.
    FirstStart();
    if (c.savedSize != nullptr) {
      ASSERT_TRUE(WriteFileAtomic(folder_.Dat() + "set.ini", c.savedSize));
    } else {
      // The result is not checked: set.ini may not exist, and either way the start finds no saved
      // chart size.
      DeleteFile(folder_.Dat() + "set.ini");
    }
    auto w = Open();
    // The resize comes before events are processed, so the first layout and the chart fitting see
    // this window size.
    w->resize(c.window);  // the screen's share, before the window is laid out
    QApplication::processEvents();
    ASSERT_TRUE(w->ChartValid());
    const int size = w->Engine().FontSize();
    // Whatever size was chosen, fitted or saved, is in set.ini right after the start.
    EXPECT_EQ(ReadChartFontSize(folder_.Dat() + "set.ini"), size) << c.window.width();
    if (c.fontSize != 0) {
      EXPECT_EQ(size, c.fontSize) << c.window.width();
    }
    EXPECT_EQ(w->ChartImage().width(), w->Engine().Geometry().width);
    if (c.savedSize != nullptr) continue;
    // A fitted size is below the default, so the next checks show that shrinking was needed to
    // fit.
    EXPECT_LT(size, kDefaultChartFontSize);
    const QSize page = Find<QScrollArea>(*w, "ScrPic")->maximumViewportSize();
    // Six pixels leave room for the margin of at least 3 on each side that the image is placed
    // with.
    EXPECT_LE(w->ChartImage().width() + 6, page.width()) << c.window.width();
    EXPECT_LE(w->ChartImage().height() + 6, page.height()) << c.window.width();
    prompter_.AnswerQuestion(true);
    ASSERT_TRUE(w->close());
  }
}

// A database lost while comment files remain: the start asks whether to rebuild the cases
// from them; on no the files stay and nothing is made, on yes the cases come back.
TEST_F(MainWindowTest, ALostDatabaseIsRebuiltAtStartWhenTheUserSaysSo) {
  const std::string comment = folder_.root + "TaiYi_f/张三_199005122307.rtf";
  ASSERT_TRUE(CreateDirs(folder_.root + "TaiYi_f"));
  ASSERT_TRUE(WriteCommentFromPlainText(comment, "好"));
  // No is asked first: it must leave no database behind, so the yes pass finds the database lost
  // again and is asked the same question.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    prompter_.AnswerQuestion(yes);
    // The count before Open marks where this start's boxes begin, so the question is the first box
    // at that index.
    const std::size_t before = Boxes();
    auto w = Open();
    ASSERT_GT(Boxes(), before);
    const auto& asked = prompter_.ShownBoxes()[before];
    EXPECT_EQ(asked.kind, ScriptedPrompter::Kind::Question);
    EXPECT_EQ(asked.text, std::string(kMsgDatabaseLost) + "\n" + kMsgDatabaseLostQuestion);
    EXPECT_TRUE(FileExists(comment));
    std::vector<int> ids;
    if (!yes) {
      // An absent or empty file both pass: the check is only that nothing with content was made in
      // its place.
      EXPECT_LE(FileSize(folder_.Dat() + "TaiYi.db"), 0);  // nothing made in its place
      continue;
    }
    EXPECT_EQ(prompter_.ShownBoxes().back().text,
              "已经从评语文件重建 1 个案例（类别为“临时保存”，按公历日期）。");
    // The window works on the fixture's store_, so the rebuilt case is read straight from it.
    ASSERT_TRUE(store_.CaseIds(ids));
    EXPECT_EQ(ids, std::vector<int>{1});
  }
}

// A later start takes its place and size from the init.ini SetUp wrote, and the rest from the
// defaults checked below.
TEST_F(MainWindowTest, LaterStartsUseTheStoredDefaults) {
  auto w = Open();
  EXPECT_EQ(w->pos(), QPoint(10, 10));
  EXPECT_EQ(w->size(), QSize(400, 400));
  EXPECT_FALSE(w->ChartValid());
  EXPECT_EQ(Find<QSplitter>(*w, "Splitter1")->sizes().front(), 180);
  EXPECT_EQ(Find<QSplitter>(*w, "SplitterDuan")->sizes().back(), 80);
  auto* duan = Find<QTextEdit>(*w, "RedtDuan");
  EXPECT_EQ(duan->font().pointSize(), 12);
  // The stored default colour 0xC0CCD0 (see the close test) keeps red in the low byte: D0, CC, C0
  // are 208, 204, 192.
  EXPECT_EQ(duan->palette().color(QPalette::Base), QColor(208, 204, 192));
  EXPECT_EQ(Find<QComboBox>(*w, "cbodiZ")->currentText(), QStringLiteral("福建省"));
  // The last of the 35 provinces, row 34, is the unknown place.
  EXPECT_EQ(Find<QComboBox>(*w, "cbodiZ")->count(), 35);
  EXPECT_EQ(Find<QComboBox>(*w, "cbodiC")->currentText(), QStringLiteral("福州市"));
  // Longitudes are degrees plus minutes over 60: 119°18′ is 119.3.
  EXPECT_FLOAT_EQ(w->CityLongitudes().front(), 119.0f + 18.0f / 60.0f);
  EXPECT_EQ(Find<QComboBox>(*w, "cbos")->itemText(23), QStringLiteral("23时子"));
  EXPECT_EQ(Find<QComboBox>(*w, "cbomin")->count(), 60);
  EXPECT_EQ(Find<QTextEdit>(*w, "RedtPingYu")->toPlainText(), QStringLiteral("输入自己的评语："));
  EXPECT_EQ(Find<QTreeView>(*w, "Tree")->model()->rowCount(), 0);
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
  // The shipped skins are listed with "系统默认", which is checked.
  QMenu* skins = Find<QMenu>(*w, "Opt_Skin");
  ASSERT_GE(skins->actions().size(), 3);
  EXPECT_EQ(skins->actions().back()->text(), QStringLiteral("系统默认"));
  EXPECT_TRUE(skins->actions().back()->isChecked());
  // A normal later start shows no box at all.
  EXPECT_EQ(Boxes(), 0u);
  EXPECT_TRUE(FileExists(folder_.Dat() + "TaiYi.db"));
}

// treewid=5 and pinghei=0 come back as 30 and 20, and sheng=34 picks the unknown place; bcolor=255
// is pure red because red is the low byte.
TEST_F(MainWindowTest, StartUpAppliesTheSavedState) {
  WriteInit(
      "[winpos]\r\nleft=40\r\ntop=30\r\nwidth=800\r\nheight=600\r\ntreewid=5\r\npinghei=0\r\n"
      "sheng=34\r\nshi=9\r\n[minggao]\r\nfsize=15\r\nbcolor=255\r\njuStyle=3\r\n"
      "[window]\r\nskined=1\r\nskinname=Mx1\r\n");
  auto w = Open();
  EXPECT_EQ(w->pos(), QPoint(40, 30));
  EXPECT_EQ(w->size(), QSize(800, 600));
  EXPECT_EQ(Find<QSplitter>(*w, "Splitter1")->sizes().front(), 30);
  EXPECT_EQ(Find<QSplitter>(*w, "SplitterDuan")->sizes().back(), 20);
  EXPECT_EQ(Find<QTextEdit>(*w, "RedtDuan")->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(Find<QComboBox>(*w, "CboJuStyle")->currentIndex(), 3);
  // The unknown place has one city, so a stored row 9 falls back to row 0.
  auto* cities = Find<QComboBox>(*w, "cbodiC");
  ASSERT_EQ(cities->count(), 1);
  EXPECT_EQ(cities->currentIndex(), 0);
  EXPECT_EQ(cities->currentText(), QStringLiteral("未知地"));
  EXPECT_FLOAT_EQ(w->CityLongitudes()[0], 120.0f);
  EXPECT_FLOAT_EQ(w->CityLatitudes()[0], 30.0f);
  std::string sheet;
  // With skined=1 the named skin file's text becomes the whole application style sheet.
  ASSERT_TRUE(ReadFile(folder_.ShippedFile("skins/Mx1.skn"), sheet));
  EXPECT_EQ(qApp->styleSheet(), ToQString(sheet));
}

// The province list shows its longest name ("黑龙江省") whatever the skin: a skin's padding and
// arrow widen the panel instead of cutting the text, and going back makes it narrow again.
TEST_F(MainWindowTest, TheProvinceListShowsWholeNamesUnderEverySkin) {
  auto w = Open();
  auto* provinces = Find<QComboBox>(*w, "cbodiZ");
  auto* panel = Find<QWidget>(*w, "ScrPanel");
  // The panel width under no skin, to compare with after every skin was tried.
  const int plain = panel->width();
  QMenu* skins = Find<QMenu>(*w, "Opt_Skin");
  // Every listed skin is applied in menu order, ending with "系统默认", which takes the style sheet
  // off again.
  for (QAction* item : skins->actions()) {
    w->SkinItemClick(item);
    QApplication::processEvents();
    // A combo at least as wide as its size hint shows its longest entry uncut.
    EXPECT_GE(provinces->width(), provinces->sizeHint().width()) << ToStdString(item->text());
  }
  EXPECT_TRUE(qApp->styleSheet().isEmpty());  // "系统默认" is the last item
  EXPECT_EQ(panel->width(), plain);
}

TEST_F(MainWindowTest, ClosingAsksAndWritesTheStateOnlyWhenConfirmed) {
  auto w = Open();
  // Answering no must keep the window open and leave init.ini byte for byte as SetUp wrote it.
  prompter_.AnswerQuestion(false);
  EXPECT_FALSE(w->close());
  EXPECT_EQ(prompter_.ShownBoxes().back().title, "关闭");
  EXPECT_EQ(prompter_.LastText(), "确定要关闭软件吗？");
  EXPECT_TRUE(InitUnchanged());

  Find<QComboBox>(*w, "cbodiZ")->setCurrentIndex(1);
  // Setting the index does not run the handler; the explicit call refills the cities, so the
  // stored city row becomes 0.
  w->cbodiZClick();
  Find<QComboBox>(*w, "CboJuStyle")->setCurrentIndex(2);
  w->move(70, 80);
  prompter_.AnswerQuestion(true);
  EXPECT_TRUE(w->close());
  const WindowConfig c = ReadWindowConfig(IniFile(folder_.Dat() + "init.ini"));
  EXPECT_EQ(c.sheng, 1);
  EXPECT_EQ(c.shi, 0);
  EXPECT_EQ(c.juStyle, 2);
  EXPECT_EQ(c.left, 70);
  EXPECT_EQ(c.top, 80);
  // Width and splitter sizes are the SetUp values and defaults, unchanged by this session.
  EXPECT_EQ(c.width, 400);
  EXPECT_EQ(c.treewid, 180);
  EXPECT_EQ(c.pinghei, 80);
  EXPECT_EQ(c.fname, "宋体");
  // The default base colour, red in the low byte, matching RGB(208,204,192) shown by a later
  // start.
  EXPECT_EQ(c.bcolor, 0xC0CCD0u);
}

TEST_F(MainWindowTest, RestartsKeepThePositionAndSizeExactly) {
  WriteInit("[winpos]\r\nleft=40\r\ntop=30\r\nwidth=700\r\nheight=500\r\n");
  // Three starts in a row, each closing and so rewriting init.ini, must not drift by the frame
  // size.
  for (int start = 0; start < 3; ++start) {
    auto w = Open();
    // Under a window manager the frame comes after the show.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Under a window manager the placement can arrive late: up to 40 waits of 50 ms, two seconds
    // in all.
    for (int wait = 0; wait < 40 && w->pos() != QPoint(40, 30); ++wait) QTest::qWait(50);
    EXPECT_EQ(w->pos(), QPoint(40, 30)) << start;
    EXPECT_EQ(w->size(), QSize(700, 500)) << start;
    prompter_.AnswerQuestion(true);
    ASSERT_TRUE(w->close());
  }
  const WindowConfig c = ReadWindowConfig(IniFile(folder_.Dat() + "init.ini"));
  EXPECT_EQ(QRect(c.left, c.top, c.width, c.height), QRect(40, 30, 700, 500));
}

TEST_F(MainWindowTest, ClosingMaximisedKeepsTheStoredGeometry) {
  // state=2 opens maximised; the close must keep the stored normal geometry rather than the
  // maximised one.
  WriteInit("[winpos]\r\nleft=21\r\ntop=22\r\nwidth=623\r\nheight=424\r\nstate=2\r\n");
  auto w = Open();
  EXPECT_TRUE(w->isMaximized());
  prompter_.AnswerQuestion(true);
  EXPECT_TRUE(w->close());
  const WindowConfig c = ReadWindowConfig(IniFile(folder_.Dat() + "init.ini"));
  EXPECT_EQ(c.state, StoredWindowState::kMaximised);
  EXPECT_EQ(c.left, 21);
  EXPECT_EQ(c.top, 22);
  EXPECT_EQ(c.width, 623);
  EXPECT_EQ(c.height, 424);
}

TEST_F(MainWindowTest, AStoreThatCannotBeOpenedIsReportedAndTheWindowStillOpens) {
  // A folder at the database's path makes opening the store fail.
  ASSERT_TRUE(CreateDirs(folder_.Dat() + "TaiYi.db/"));  // a folder where the file should be
  auto w = Open();
  // Exactly one plain message, carrying the store's own error text, and charting still works
  // without a store.
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_EQ(prompter_.ShownBoxes()[0].kind, ScriptedPrompter::Kind::Message);
  EXPECT_EQ(prompter_.LastText(), store_.LastMessage());
  EXPECT_FALSE(prompter_.LastText().empty());
  EXPECT_TRUE(w->isVisible());
  FillPanel(*w);
  w->BtnpaiClick();
  EXPECT_TRUE(w->ChartValid());
}

TEST_F(MainWindowTest, ManyCasesAddTheNoteToTheCommentEditor) {
  // The store is opened and closed here before the window opens it, so the window reads the count
  // 1500 written into case_extra.
  ASSERT_EQ(store_.Open(folder_.Dat() + "TaiYi.db", folder_.root, true), 0);
  ASSERT_GE(store_.Connect(), 0);
  ASSERT_TRUE(store_.Execute("update case_extra set primaryId=1500;"));
  ASSERT_TRUE(store_.Disconnect());
  auto w = Open();
  EXPECT_TRUE(
      Find<QTextEdit>(*w, "RedtPingYu")
          ->toPlainText()
          .endsWith(QStringLiteral("案例总数大致：1500个，可以在树表上按鼠标右键，点击“条件查找”，"
                                   "然后再点“全部案例”！")));
}

TEST_F(MainWindowTest, NowButtonSetsTheClockAndTheCivilCalendar) {
  auto w = Open();
  // Lunar input, the Chkrun box and an odd year are set so that Now has something to reset on
  // each.
  Find<QRadioButton>(*w, "Rdonl")->setChecked(true);
  Find<QCheckBox>(*w, "Chkrun")->setChecked(true);
  Find<QLineEdit>(*w, "EdtYear")->setText("-300");
  w->SbtoNowClick();
  const QDateTime now = QDateTime::currentDateTime();
  EXPECT_TRUE(Find<QRadioButton>(*w, "Rdogl")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(*w, "Chkrun")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(*w, "EdtYear")->text(), QString::number(now.date().year()));
  EXPECT_EQ(Find<QSpinBox>(*w, "UpDyear")->value(), now.date().year());
  EXPECT_EQ(Find<QComboBox>(*w, "cbom")->currentIndex(), now.date().month() - 1);
}

TEST_F(MainWindowTest, TheChartIsCentredInItsPage) {
  // Only a size is stored, so the page is far wider than the chart.
  WriteInit("[winpos]\r\nwidth=1900\r\nheight=1400\r\n");
  auto w = Open();
  FillPanel(*w);
  w->BtnpaiClick();
  ASSERT_TRUE(w->ChartValid());
  auto* image = Find<QLabel>(*w, "ImgTaiYi");
  const QSize client = Find<QScrollArea>(*w, "ScrPic")->viewport()->size();
  ASSERT_GT(client.width(), image->width());
  EXPECT_EQ(image->x(), (client.width() - image->width()) / 2);
  // Horizontally the image is centred; vertically it is centred but never closer than 3 pixels to
  // the top.
  EXPECT_EQ(image->y(), std::max(3, (client.height() - image->height()) / 2));
}

TEST_F(MainWindowTest, YearsOutsideTheRangeAreRefused) {
  auto w = Open();
  // Year 0, years before -4713 or after 9999, text and an empty field are each refused with the
  // same warning and no chart.
  for (const char* year : {"-4714", "0", "10000", "abc", ""}) {
    FillPanel(*w, year);
    w->BtnpaiClick();
    EXPECT_FALSE(w->ChartValid()) << year;
    ASSERT_FALSE(prompter_.ShownBoxes().empty()) << year;
    EXPECT_EQ(prompter_.ShownBoxes().back().kind, ScriptedPrompter::Kind::Warning);
    EXPECT_EQ(prompter_.ShownBoxes().back().title, kYearErrorTitle);
    EXPECT_EQ(prompter_.LastText(), kYearErrorText);
  }
}

TEST_F(MainWindowTest, YearOneBcIsStoredAsZeroAndTheArrowsContinueFromIt) {
  auto w = Open();
  // Typed negative years are one more when stored: -1 is 0 and -4713 is -4712, so the arrows step
  // 0 → 1 shows "1" and 1 → -1 shows "-2".
  FillPanel(*w, "-1");
  w->BtnpaiClick();
  EXPECT_TRUE(w->ChartValid()) << prompter_.LastText();
  EXPECT_EQ(w->CurrentRecord().year, 0);
  auto* arrows = Find<QSpinBox>(*w, "UpDyear");
  EXPECT_EQ(arrows->value(), 0);
  arrows->stepBy(1);
  EXPECT_EQ(Find<QLineEdit>(*w, "EdtYear")->text(), "1");
  arrows->stepBy(-2);
  EXPECT_EQ(Find<QLineEdit>(*w, "EdtYear")->text(), "-2");

  FillPanel(*w, "-4713");
  w->BtnpaiClick();
  EXPECT_EQ(w->CurrentRecord().year, -4712);
}

TEST_F(MainWindowTest, NamesAreCleanedWithANotice) {
  auto w = Open();
  struct Case {
    const char* typed;
    const char* used;
    bool notice;
  };
  // Outer spaces go silently; inner spaces, an empty name (which becomes 甲) and a name longer than
  // 10 characters (cut to its first 10) each show the notice.
  const Case cases[] = {{"  李四  ", "李四", false},
                        {"张 三", "张三", true},
                        {"", "甲", true},
                        {"一二三四五六七八九十壹贰", "一二三四五六七八九十", true}};
  for (const Case& c : cases) {
    // The notice must be the first box after this chart, and the field is rewritten to the name
    // used.
    const std::size_t before = Boxes();
    FillPanel(*w);
    Find<QLineEdit>(*w, "EdtName")->setText(ToQString(c.typed));
    w->BtnpaiClick();
    EXPECT_EQ(w->CurrentRecord().name, c.used) << c.typed;
    EXPECT_EQ(Boxes() > before, c.notice) << c.typed;
    if (c.notice) {
      EXPECT_EQ(prompter_.ShownBoxes()[before].text, kNameCleanedText);
      EXPECT_EQ(Find<QLineEdit>(*w, "EdtName")->text(), ToQString(c.used));
    }
  }
}

TEST_F(MainWindowTest, ChartFromThePanel) {
  auto w = Open();
  FillPanel(*w);
  // Row 1 of Fujian's cities is 厦门市; Rdonv makes the chart female, and the second tab is opened to
  // see charting return to the first.
  Find<QComboBox>(*w, "cbodiC")->setCurrentIndex(1);
  Find<QRadioButton>(*w, "Rdonv")->setChecked(true);
  Find<QTabWidget>(*w, "PageMain")->setCurrentIndex(1);
  w->BtnpaiClick();
  ASSERT_TRUE(w->ChartValid()) << prompter_.LastText();
  const TRecordData& r = w->CurrentRecord();
  EXPECT_EQ(r.kind, ChartKind::kLife);
  // The panel rows map one to one: month row 2 is March, day row 4 the 5th, hour and minute rows
  // 14 and 30.
  EXPECT_EQ(r.year, 1984);
  EXPECT_EQ(r.month, 3);
  EXPECT_EQ(r.day, 5);
  EXPECT_EQ(r.hour, 14);
  EXPECT_EQ(r.minute, 30);
  EXPECT_FALSE(r.male);
  EXPECT_FALSE(r.lunar);
  EXPECT_EQ(r.name, "某人");
  EXPECT_EQ(r.place, "福建省-厦门市");
  EXPECT_EQ(r.cityIndex, 1);
  EXPECT_FLOAT_EQ(r.longitude, 118.0f + 5.0f / 60.0f);
  EXPECT_EQ(Find<QTabWidget>(*w, "PageMain")->currentIndex(), 0);
  // The tolerance of 0.01 day is about 14 minutes.
  EXPECT_NEAR(w->FlowMoment(), 2445765.1, 0.01);  // 1984-03-05 14:30 UTC+8
  // 甲子 year (1); 丙寅 month (3), as 惊蛰 comes later that day.
  EXPECT_EQ(w->LastPillars()[0], 1);
  EXPECT_EQ(w->LastPillars()[1], 3);
  auto* image = Find<QLabel>(*w, "ImgTaiYi");
  // The label shows the chart image at its own size, with the left margin of at least 3.
  EXPECT_EQ(image->pixmap().size(), w->ChartImage().size());
  EXPECT_GE(image->x(), 3);
  EXPECT_TRUE(
      Find<QTextEdit>(*w, "RedtDuan")->toPlainText().contains(QStringLiteral("【星盘分析】")));

  // The unknown place goes into the request as such.
  Find<QComboBox>(*w, "cbodiZ")->setCurrentIndex(34);
  // After choosing the unknown place the cities must be refilled before charting, or the old city
  // would be recorded.
  w->cbodiZClick();
  w->BtnpaiClick();
  EXPECT_EQ(w->CurrentRecord().place, "未知地");
  EXPECT_FLOAT_EQ(w->CurrentRecord().longitude, 120.0f);
}

TEST_F(MainWindowTest, ADateThatDoesNotExistIsAnError) {
  auto w = Open();
  FillPanel(*w, "2023");
  Find<QComboBox>(*w, "cbom")->setCurrentIndex(1);
  // Month row 1 is February and day row 29 is the 30th; the error text is the engine's own last
  // error.
  Find<QComboBox>(*w, "cbod")->setCurrentIndex(29);  // 30 February
  w->BtnpaiClick();
  EXPECT_FALSE(w->ChartValid());
  EXPECT_EQ(prompter_.ShownBoxes().back().kind, ScriptedPrompter::Kind::Error);
  EXPECT_EQ(prompter_.ShownBoxes().back().title, "错误");
  EXPECT_EQ(prompter_.LastText(), w->Engine().LastError());
}

TEST_F(MainWindowTest, FlowCommandsNeedALifeChart) {
  auto w = Open();
  // Kind 1 is a year chart; stepping, the flow dialog and the flow-chart list each refuse it with
  // one information box.
  FillPanel(*w, "1984", 1);  // 年局
  w->BtnpaiClick();
  ASSERT_TRUE(w->ChartValid());
  w->StepFlowMoment(24);
  w->SbtoZw_liuClick();
  w->CboLiuJuClick();
  ASSERT_EQ(Boxes(), 3u);
  for (const auto& box : prompter_.ShownBoxes()) {
    EXPECT_EQ(box.kind, ScriptedPrompter::Kind::Information);
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.text, kNeedLifeChart);
  }
}

TEST_F(MainWindowTest, FlowStepsMoveTheFlowMomentWithinTheYearRange) {
  auto w = Open();
  FillPanel(*w);
  w->BtnpaiClick();
  ASSERT_TRUE(w->ChartValid());
  const double start = w->FlowMoment();
  // StepFlowMoment counts hours: 24 moves one day and then -2 leaves 22/24 of a day.
  w->StepFlowMoment(24);
  EXPECT_NEAR(w->FlowMoment() - start, 1.0, 1e-6);
  EXPECT_TRUE(w->Engine().FlowShown()) << prompter_.LastText();
  w->StepFlowMoment(-2);
  EXPECT_NEAR(w->FlowMoment() - start, 22.0 / 24.0, 1e-6);

  // Stepping back into 1 BC (stored year 0) is a step like any other.
  MYiDateEx dates;
  // From noon on 1 January of year 1, a step back of 24 hours lands on 31 December of stored year
  // 0.
  const double firstDay = dates.ToJulianDay(YiDate{1, 1, 1, 12, 0});
  w->SetFlowMoment(firstDay);
  w->StepFlowMoment(-24);
  YiDate moment;
  dates.FromJulianDay(w->FlowMoment(), moment);
  EXPECT_EQ(moment.year, 0);
  EXPECT_EQ(moment.month, 12);
  EXPECT_EQ(moment.day, 31);

  // A step past 9999 is refused with the year warning and leaves the moment exactly where it was.
  const double late = dates.ToJulianDay(YiDate{9999, 12, 31, 22, 0});
  w->SetFlowMoment(late);
  w->StepFlowMoment(24);
  EXPECT_EQ(prompter_.ShownBoxes().back().title, kYearErrorTitle);
  EXPECT_EQ(w->FlowMoment(), late);
}

TEST_F(MainWindowTest, FlowDialogHandsBackTheMomentOnlyWhenConfirmed) {
  auto w = Open();
  FillPanel(*w);
  w->BtnpaiClick();
  ASSERT_TRUE(w->ChartValid());
  const double start = w->FlowMoment();
  // Queues a zero-delay callback that finds the flow dialog, types the year 2030 and confirms or
  // cancels it.
  auto answer = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<TFrmLiu*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->findChild<QLineEdit*>("EdtYear")->setText("2030");
      if (ok) {
        dialog->BtnokClick();
      } else {
        dialog->BtncancelClick();
      }
    });
  };
  answer(false);
  w->SbtoZw_liuClick();
  EXPECT_EQ(w->FlowMoment(), start);
  EXPECT_FALSE(w->Engine().FlowShown());

  answer(true);
  w->SbtoZw_liuClick();
  YiDate moment;
  MYiDateEx().FromJulianDay(w->FlowMoment(), moment);
  EXPECT_EQ(moment.year, 2030);
  // Only the year was typed, so the month stays that of the panel's moment.
  EXPECT_EQ(moment.month, 3);
  EXPECT_TRUE(w->Engine().FlowShown()) << prompter_.LastText();
}

TEST_F(MainWindowTest, ReversePillarsChartAMomentWithTheSamePillars) {
  auto w = Open();
  FillPanel(*w);
  w->BtnpaiClick();
  ASSERT_TRUE(w->ChartValid());
  const auto pillars = w->LastPillars();
  // The minute and lunar input are changed after charting, to show that the reverse search
  // replaces them.
  Find<QComboBox>(*w, "cbomin")->setCurrentIndex(30);
  Find<QRadioButton>(*w, "Rdonl")->setChecked(true);

  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TFrmFanTui*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The dialog searches for a moment with the chart's pillars and charts the first found.
    dialog->Search();
    dialog->BtnpaiClick();
  });
  w->N3Click();
  ASSERT_TRUE(w->ChartValid()) << prompter_.LastText();
  const TRecordData& r = w->CurrentRecord();
  EXPECT_FALSE(r.lunar);
  EXPECT_EQ(r.minute, 0);
  EXPECT_TRUE(r.male);
  // Year and day pillars match exactly; month and hour pillars only modulo 12.
  EXPECT_EQ(w->LastPillars()[0], pillars[0]);
  EXPECT_EQ(w->LastPillars()[2], pillars[2]);
  EXPECT_EQ(w->LastPillars()[1] % 12, pillars[1] % 12);
  EXPECT_EQ(w->LastPillars()[3] % 12, pillars[3] % 12);

  // Cancelled: nothing changes.
  const TRecordData before = w->CurrentRecord();
  // Closing the dialog without charting must leave the current record equal to the one before.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  w->N3Click();
  EXPECT_EQ(w->CurrentRecord(), before);
}

// Settings saved in the dialog reach the next chart without a restart.
TEST_F(MainWindowTest, ChartSettingsFromTheMenuApplyToTheNextChart) {
  auto w = Open();
  FillPanel(*w);
  w->BtnpaiClick();
  ASSERT_TRUE(w->ChartValid());
  EXPECT_FALSE(w->Engine().Chart().settings.zishi);
  QAction* item = w->findChild<QAction*>("Omnusetcan");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  // Ticks ChkZiShi in the settings dialog and saves it; the very next chart must use the new
  // setting.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TFrmSetcan*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QCheckBox*>("ChkZiShi")->setChecked(true);
    dialog->BitBtn1Click();
  });
  item->trigger();
  w->BtnpaiClick();
  EXPECT_TRUE(w->Engine().Chart().settings.zishi);
  EXPECT_TRUE(w->findChild<QAction*>("mnuT_dili")->isEnabled());
}

TEST_F(MainWindowTest, PerpetualCalendarOpensAtThePanelMomentAndHandsItBack) {
  auto w = Open();
  FillPanel(*w, "-1");
  // Charting moves the arrows to stored year 0; the later typing in the year field leaves them
  // there.
  w->BtnpaiClick();                                 // the arrows now stand at stored year 0
  Find<QLineEdit>(*w, "EdtYear")->setText("1990");  // typing does not move them
  w->mnuT_wnlClick();
  TFrmWnl* calendar = w->findChild<TFrmWnl*>();
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->isVisible());
  // The calendar opens at the arrows' year, shown as typed (-1), not at the typed 1990.
  EXPECT_EQ(calendar->findChild<QLineEdit*>("EdtYear")->text(), "-1");
  w->mnuT_wnlClick();
  // A second open reuses the calendar already shown.
  EXPECT_EQ(w->findChildren<TFrmWnl*>().size(), 1);

  calendar->findChild<QLineEdit*>("EdtYear")->setText("2001");
  calendar->BtnPaiClick();
  ASSERT_TRUE(w->ChartValid()) << prompter_.LastText();
  EXPECT_EQ(w->CurrentRecord().year, 2001);
  // Only the year came from the calendar; month and hour stay from the panel.
  EXPECT_EQ(w->CurrentRecord().month, 3);
  EXPECT_EQ(w->CurrentRecord().hour, 14);
}

TEST_F(MainWindowTest, ZoomNeedsAChartAndStaysWithinItsSizes) {
  auto w = Open();
  // Without a chart zooming only shows the need-chart notice.
  w->N15Click();
  EXPECT_EQ(prompter_.LastText(), kNeedChart);
  EXPECT_EQ(prompter_.ShownBoxes().back().title, "提示");

  FillPanel(*w);
  w->BtnpaiClick();
  ASSERT_TRUE(w->ChartValid());
  const int size = w->Engine().FontSize();
  const QSize image = w->ChartImage().size();
  w->N15Click();
  EXPECT_EQ(w->Engine().FontSize(), size + 1);
  EXPECT_GT(w->ChartImage().width(), image.width());
  EXPECT_TRUE(w->ChartValid());
  // Each zoom step saves the new size to set.ini at once.
  EXPECT_EQ(IniFile(folder_.Dat() + "set.ini").ReadInteger("chart", "fontSize", 0), size + 1);

  while (w->Engine().FontSize() > 9) w->N16Click();
  const std::size_t before = Boxes();
  w->N16Click();
  ASSERT_EQ(Boxes(), before + 1);
  EXPECT_EQ(prompter_.LastText(), kZoomRefused);
  EXPECT_EQ(w->Engine().FontSize(), 9);
}

TEST_F(MainWindowTest, CitySearchSelectsTheFirstFittingCity) {
  auto w = Open();
  auto* cities = Find<QComboBox>(*w, "cbodiC");
  // The answer is queued before the input box; the first city whose name fits is chosen.
  prompter_.AnswerInput("厦门");
  w->SpeedButton1Click();
  EXPECT_EQ(cities->currentText(), QStringLiteral("厦门市"));
  EXPECT_EQ(prompter_.ShownBoxes().back().title, "输入");
  EXPECT_EQ(prompter_.LastText(), "输入县、市、区名：");
  // Neither an answer that fits no city nor a cancelled input moves the selection.
  prompter_.AnswerInput("没有这个地方");
  w->SpeedButton1Click();
  EXPECT_EQ(cities->currentText(), QStringLiteral("厦门市"));
  prompter_.CancelInput();
  w->SpeedButton1Click();
  EXPECT_EQ(cities->currentText(), QStringLiteral("厦门市"));
}

TEST_F(MainWindowTest, HelpWindowShowsItsPages) {
  auto w = Open();
  QString title, history;
  int pages = 0;
  // The help window is modal, so its contents are read by the queued callback and it is closed
  // there to end the call.
  QTimer::singleShot(0, [&] {
    QWidget* help = QApplication::activeModalWidget();
    ASSERT_NE(help, nullptr);
    title = help->windowTitle();
    pages = help->findChild<QTabWidget*>("PageHelp")->count();
    history = help->findChild<QTextEdit*>("MeoHistory")->toPlainText();
    help->close();
  });
  w->findChild<QAction*>("mnuH_help")->trigger();
  EXPECT_EQ(title, QStringLiteral("软件帮助"));
  EXPECT_EQ(pages, 2);
  // The version history is the changelog NEWS: its releases with the first line of each item.
  std::string news;
  ASSERT_TRUE(ReadFile(std::string(TAIYI_SOURCE_DAT_DIR) + "/../NEWS", news));
  const QStringList lines = QString::fromStdString(news).split('\n');
  // The history starts with the first word of NEWS's first line followed by a full-width
  // parenthesis.
  ASSERT_TRUE(history.startsWith(lines[0].section(' ', 0, 0) + QStringLiteral("（")));
  for (const QString& line : lines) {
    // Each line starting "* " must appear in the history with "· " in place of the asterisk.
    if (line.startsWith("* ")) {
      EXPECT_TRUE(history.contains("· " + line.mid(2))) << line.toStdString();
    }
  }
}

TEST_F(MainWindowTest, StandardShortcutsStartTheirCommands) {
  auto w = Open();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  // With the button focused no editor takes the keys, so every shortcut reaches the window's
  // command.
  Find<QPushButton>(*w, "Btnpai")->setFocus();  // no editor has the keys
  struct Case {
    const char* keys;
    bool asks;  // a question, answered No
    const char* text;
  };
  // The window has no chart after a later start, so the zoom and similar commands only say a chart
  // is needed.
  const Case cases[] = {
      {"Ctrl+S", false, "请先排一个正确的盘后再保存"},
      {"Ctrl+N", true, "确定要开始建立一个新案例吗?这将清除现有评语！"},
      {"Ctrl+P", true, "准备开始打印吗?"},
      {"Ctrl+Q", true, "确定要关闭软件吗？"},
      {"Ctrl+=", false, kNeedChart},
      {"Ctrl+-", false, kNeedChart},
      {"Ctrl+D", false, kNeedChart},
      {"Ctrl+X", false, kNeedChart},
  };
  for (const Case& c : cases) {
    const std::size_t before = Boxes();
    // The No is queued only for commands that ask; each key must give exactly one box.
    if (c.asks) prompter_.AnswerQuestion(false);
    QTest::keySequence(w.get(), QKeySequence(QString::fromLatin1(c.keys)));
    ASSERT_EQ(Boxes(), before + 1) << c.keys;
    EXPECT_EQ(prompter_.LastText(), c.text) << c.keys;
  }
  // Ctrl+Q was answered No, so the window must still be open.
  EXPECT_TRUE(w->isVisible());

  QString helpTitle;
  QTimer::singleShot(0, [&] {
    if (QWidget* help = QApplication::activeModalWidget()) {
      helpTitle = help->windowTitle();
      help->close();
    }
  });
  // F1 opens the modal help window, which the queued callback reads and closes.
  QTest::keyClick(w.get(), Qt::Key_F1);
  EXPECT_EQ(helpTitle, QStringLiteral("软件帮助"));
}

TEST_F(MainWindowTest, CtrlXInAnEditorCutsInsteadOfZooming) {
  auto w = Open();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  auto* comment = Find<QTextEdit>(*w, "RedtPingYu");
  comment->setFocus();
  comment->selectAll();
  // With the comment focused, Ctrl+X cuts the selected text and the window's command shows no box.
  QTest::keySequence(comment, QKeySequence(QStringLiteral("Ctrl+X")));
  EXPECT_TRUE(comment->toPlainText().isEmpty());
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(MainWindowTest, AboutShowsTheVersionsAndOpensTheFolder) {
  auto w = Open();
  QStringList lines;
  QUrl opened;
  QTimer::singleShot(0, [&] {
    auto* about = qobject_cast<TFrmAbout*>(QApplication::activeModalWidget());
    ASSERT_NE(about, nullptr);
    lines << about->windowTitle();
    // The window title and four labels, five lines in all, are gathered while the dialog is open.
    for (const char* name : {"LabTitle", "LabQt", "LabSqlite", "LabFolder"})
      lines << about->findChild<QLabel*>(name)->text();
    // The opener is replaced, so activating the link only records the URL.
    about->SetFolderOpener([&](const QUrl& url) {
      opened = url;
      return true;
    });
    const QString link = about->findChild<QLabel*>("LabOpenFolder")->text();
    // The text between the first and second double quotes, so a label of <a href="X">…</a> gives
    // X.
    const QString href = link.section(QLatin1Char('"'), 1, 1);
    emit about->findChild<QLabel*>("LabOpenFolder")->linkActivated(href);
    about->close();
  });
  w->findChild<QAction*>("mnuH_about")->trigger();
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0], QStringLiteral("关于"));
  EXPECT_EQ(lines[1], QStringLiteral("墨衡太乙神数 1.3"));
  // The Qt, SQLite and folder lines end with the running library versions and the folder in native
  // separators.
  EXPECT_TRUE(lines[2].endsWith(QString::fromLatin1(qVersion())));
  EXPECT_TRUE(lines[3].endsWith(QString::fromLatin1(sqlite3_libversion())));
  EXPECT_TRUE(lines[4].endsWith(QDir::toNativeSeparators(ToQString(folder_.root))));
  EXPECT_EQ(opened, QUrl::fromLocalFile(ToQString(folder_.root)));
}

}  // namespace
}  // namespace taiyi::test
