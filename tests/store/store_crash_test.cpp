// Every operation that changes the store, cut short at each of its file and database steps in
// turn: once ended there as by a crash (a child process exits at the step) and once with the
// step failing.  The store opened afterwards must hold exactly the state before the
// operation or the state after it, its comment files included, with no temporary file and
// no comment file that no case names.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault_point.h"
#include "platform/file_util.h"
#include "platform/gbk.h"
#include "platform/native_file.h"
#include "store/automatic_backup.h"
#include "store/case_actions.h"
#include "store/case_judgements.h"
#include "store/case_linked_tables.h"
#include "store/case_schema.h"
#include "store/case_trash.h"
#include "store/case_versions.h"
#include "store/category_cases.h"
#include "store/comment_file.h"
#include "store/record_base.h"
#include "store/rtf_writer.h"
#include "store/whole_store.h"
#include "support/temp_dir.h"
#include "support/test_child.h"

namespace taiyi {
namespace {

namespace fs = std::filesystem;

TRecordData Case(const std::string& name, int minute) {
  TRecordData r;
  r.name = name;
  r.year = 1990;
  r.month = 5;
  r.day = 12;
  r.hour = 23;
  r.minute = static_cast<std::int16_t>(minute);
  r.className = "家人";
  return r;
}

// The application folder of a scene: root/app; what the operations read or write outside it
// lives in root/src and root/out.
std::string App(const std::string& root) {
  return root + "app/";
}
std::string Db(const std::string& root) {
  return CaseDatabasePath(App(root));
}

int AddWithComment(MRecordBase& store, TRecordData r, const std::string& comment) {
  std::string path;
  return SaveNewCase(store, r, r.className, PlainTextToRtf(comment), comment, path);
}

Judgement Judged(int caseId, const std::string& text) {
  Judgement j;
  j.caseId = caseId;
  j.text = text;
  j.periodTo = "2030-06-30";
  j.basis = {"条件:囚@1"};
  return j;
}

void AddJudged(MRecordBase& store, int caseId, const std::string& text) {
  Judgement j = Judged(caseId, text);
  AddJudgement(store, j);
}

// The user's own files in the comment folder: no step and no repair may touch them.
const std::vector<std::string> kUserFiles = {"my-notes.rtf", "草稿.tmp"};

// A store of three cases (one more was added and removed) with the user's own files beside
// their comment files, a backup of another store in src/backup/ and a case database to
// import in src/import.db.
void MakeScene(const std::string& root) {
  CreateDirs(App(root) + "dat");
  CreateDirs(App(root) + "TaiYi_f");
  CreateDirs(root + "out");
  for (const std::string& name : kUserFiles)
    WriteFileAtomic(App(root) + "TaiYi_f/" + name, "the user's " + name);
  {
    MRecordBase store;
    store.Open(Db(root), App(root), false);
    AddWithComment(store, Case("甲", 1), "甲的评语");
    AddWithComment(store, Case("乙", 2), "乙的评语");
    AddWithComment(store, Case("丙", 3), "丙的评语");
    AddWithComment(store, Case("丁", 4), "丁的评语");
    DeleteCase(store, 3);
    AddJudged(store, 1, "甲的判断");
    AddJudged(store, 4, "丁的判断");
  }
  const std::string other = root + "src/other/";
  CreateDirs(other + "dat");
  CreateDirs(other + "TaiYi_f");
  MRecordBase store;
  store.Open(CaseDatabasePath(other), other, false);
  AddWithComment(store, Case("戊", 5), "戊的评语");
  TRecordData noFile = Case("己", 6);
  noFile.remarkText = "己没有评语文件";
  noFile.remarkFile = "己_stem";
  store.AddCase(noFile);
  AddJudged(store, 2, "己的判断");
  CreateDirs(root + "src/backup");
  Backup(store, root + "src/backup/");
  CopyFile(CaseDatabasePath(other), root + "src/import.db", true);
}

// One record of the old-version case file.
std::string OldRecord(const std::string& name, const std::string& stem) {
  std::string b(152, '\0');
  const auto text = [&b](std::size_t at, std::size_t size, const std::string& utf8) {
    const std::string gbk = Utf8ToGbk(utf8);
    std::memcpy(&b[at], gbk.data(), std::min(gbk.size(), size - 1));
  };
  text(5, 11, name);
  text(16, 14, "老友");
  b[30] = static_cast<char>(1950 & 0xFF);
  b[31] = static_cast<char>(1950 >> 8);
  for (int at = 32; at <= 38; at += 2) b[at] = 3;
  text(68, 51, "北京-东城区");
  text(119, 33, stem);
  return b;
}

// The rows and the extra row of a case database, as text.
std::string DumpDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  std::string dump;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "(unreadable)";
  }
  std::vector<std::string> queries = {"select * from case_data order by id;",
                                      "select * from case_extra;",
                                      "select * from case_trash order by row_id;"};
  // A chart's fingerprint is written after its case's commit and made again by the next audit
  // when a crash came between: it is no part of either state.
  for (const CaseLinkedTable& table : CaseLinkedTables())
    if (table.name != "case_fingerprint")
      queries.push_back("select * from " + std::string(table.name) + " order by row_id;");
  for (const std::string& sql : queries) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      dump += "(no table)\n";
      continue;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        // When a row was written, or a case removed or replaced, differs from run to run.
        const std::string_view column = sqlite3_column_name(st, c);
        if (column == "deleted_at" || column == "saved_at" || column == "created" ||
            column == "changed")
          continue;
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        dump += std::string(v ? v : "") + "|";
      }
      dump += "\n";
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return dump;
}

// Every folder and file under root with its contents (databases by their rows), the lock
// file left out.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(native::ToPath(root), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string path = native::FromPath(it->path());
    const std::string name = path.substr(root.size());
    if (it->is_directory()) {
      files[name + "/"] = "";
    } else if (name.ends_with(".lock")) {
      continue;
    } else if (name.ends_with(".db")) {
      files[name] = DumpDatabase(path);
    } else {
      ReadFile(path, files[name]);
    }
  }
  return files;
}

std::string Difference(const std::map<std::string, std::string>& got,
                       const std::map<std::string, std::string>& want) {
  std::string text;
  for (const auto& [name, content] : got) {
    const auto it = want.find(name);
    if (it == want.end())
      text += " extra " + name;
    else if (it->second != content)
      text += " changed " + name;
  }
  for (const auto& [name, content] : want)
    if (got.count(name) == 0) text += " missing " + name;
  return text;
}

// What is wrong with the scene's store and files: a case without its comment file, a comment
// file that no case names, a file or folder of an unfinished step.  Empty when nothing is.
std::string Whole(const std::string& root) {
  std::string wrong;
  MRecordBase store;
  store.OpenPrivate(Db(root), App(root));
  std::vector<std::string> named;
  store.Connect();
  TRecordData r;
  for (int id = 1; id <= store.PrimaryId(); ++id) {
    if (!store.LoadCaseInBatch(id, r)) continue;
    const std::string path = store.CommentPath(r);
    named.push_back(path.substr(CommentFolder(App(root)).size()));
    if (!FileExists(path)) wrong += " no comment file for case " + std::to_string(id);
  }
  store.Disconnect();
  named.insert(named.end(), kUserFiles.begin(), kUserFiles.end());
  for (const std::string& name : ListFiles(CommentFolder(App(root)), "*"))
    if (std::find(named.begin(), named.end(), name) == named.end()) wrong += " unnamed " + name;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(native::ToPath(root), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = native::FromPath(it->path().filename());
    if (std::find(kUserFiles.begin(), kUserFiles.end(), name) != kUserFiles.end()) continue;
    for (const char* mark : {".tmp", ".pending-", ".restore", ".old", ".part", "-journal"})
      if (name.find(mark) != std::string::npos) wrong += " left " + name;
  }
  return wrong;
}

// 2025-03-01 12:00 UTC, a Saturday.
constexpr std::time_t kFirstOfMarch = 1740830400;

struct Operation {
  const char* name;
  // Makes what the operation needs beyond the scene (may be empty).
  std::function<void(const std::string& root)> prepare;
  // Runs it on a store object opened on the scene (the conversion opens its own).
  std::function<void(MRecordBase& store, const std::string& root)> run;
  bool opensItself = false;
  // Goes on past a case that fails (the count tells how many arrived), so a failing step
  // may leave a third state, which must still be whole.
  bool goesOnPastFailures = false;
};

std::vector<Operation> Operations() {
  const auto none = [](const std::string&) {};
  return {
      {"add", none,
       [](MRecordBase& s, const std::string&) { AddWithComment(s, Case("庚", 7), "庚的评语"); }},
      {"add with a taken name", none,
       [](MRecordBase& s, const std::string&) { AddWithComment(s, Case("甲", 1), "又一个甲"); }},
      {"add several", none,
       [](MRecordBase& s, const std::string&) {
         std::vector<MRecordBase::NewCase> cases;
         for (const char* name : {"庚", "甲", "辛"}) {
           TRecordData r = Case(name, 9);
           r.remarkText = std::string(name) + "的新评语";
           cases.push_back({r, PlainTextToRtf(r.remarkText)});
         }
         s.AddCasesWithComments(cases);
       }},
      {"update", none,
       [](MRecordBase& s, const std::string&) {
         TRecordData r;
         s.LoadCase(1, r);
         r.name = "甲改";
         SaveCaseChanges(s, 1, r, PlainTextToRtf("新评语"), "新评语", s.CommentPath(r));
       }},
      {"remove", none, [](MRecordBase& s, const std::string&) { DeleteCase(s, 2); }},
      {"add a judgement", none,
       [](MRecordBase& s, const std::string&) { AddJudged(s, 2, "乙的判断"); }},
      {"edit a judgement", none,
       [](MRecordBase& s, const std::string&) {
         Judgement j = Judged(1, "甲的判断改");
         j.rowId = 1;
         UpdateJudgement(s, j);
       }},
      {"settle a judgement", none,
       [](MRecordBase& s, const std::string&) {
         SettleJudgement(s, 4, 2, kJudgementHeld, "2030-07-01", "应了");
       }},
      {"remove a judgement", none,
       [](MRecordBase& s, const std::string&) { RemoveJudgement(s, 1, 1); }},
      {"move", none,
       [](MRecordBase& s, const std::string&) {
         TRecordData r;
         s.LoadCase(4, r);
         r.className = "朋友";
         UpdateCaseKeepingVersion(s, 4, r, nullptr);
       }},
      {"restore from the trash", none,
       [](MRecordBase& s, const std::string&) {
         std::string path;
         RestoreFromTrash(s, 1, path);
       }},
      {"empty the trash", none, [](MRecordBase& s, const std::string&) { PurgeTrash(s); }},
      {"revert to a version",
       [](const std::string& root) {
         MRecordBase s;
         s.Open(Db(root), App(root), false);
         TRecordData r;
         s.LoadCase(1, r);
         r.name = "甲改";
         SaveCaseChanges(s, 1, r, PlainTextToRtf("新评语"), "新评语", s.CommentPath(r));
       },
       [](MRecordBase& s, const std::string&) { RevertCase(s, 1, 1); }},
      {"rename a category", none,
       [](MRecordBase& s, const std::string&) {
         RecategorizeCases(s, {1, 4}, "新类");
       },
       false, true},
      {"delete a category", none,
       [](MRecordBase& s, const std::string&) {
         RemoveCases(s, {1, 4});
       },
       false, true},
      {"import", none,
       [](MRecordBase& s, const std::string& root) { ImportStore(s, root + "src/import.db", {}); },
       false, true},
      {"export", none,
       [](MRecordBase& s, const std::string& root) {
         ExportStore(s, root + "out/export.db", {}, true, {});
       },
       false, true},
      {"backup", [](const std::string& root) { CreateDirs(root + "out/backup"); },
       [](MRecordBase& s, const std::string& root) { Backup(s, root + "out/backup/"); }},
      {"restore", none,
       [](MRecordBase& s, const std::string& root) { ReplaceWithBackup(s, root + "src/backup/"); }},
      {"restore into the comments", none,
       [](MRecordBase& s, const std::string& root) { Restore(s, root + "src/backup/"); }},
      {"compact", none, [](MRecordBase& s, const std::string&) { Compact(s, {}); }},
      // Seven daily backups made before: the eighth links the unchanged comment files from the
      // seventh, and lets the first go (a Saturday, in the week whose newest is the Sunday).
      {"automatic backup",
       [](const std::string& root) {
         MRecordBase store;
         store.Open(Db(root), App(root), false);
         for (int day = 0; day < 7; ++day)
           MakeAutomaticBackup(store, root + "out/auto/", BackupReason::kDaily,
                               kFirstOfMarch + day * 86400);
       },
       [](MRecordBase& s, const std::string& root) {
         MakeAutomaticBackup(s, root + "out/auto/", BackupReason::kDaily,
                             kFirstOfMarch + 7 * 86400);
       }},
      {"delete all", none, [](MRecordBase& s, const std::string&) { DeleteAll(s); }},
      {"convert the old version",
       [](const std::string& root) {
         WriteFileAtomic(OldCaseFilePath(App(root)),
                         OldRecord("老一", "老一_old") + OldRecord("老:二", "老二_old"));
         CreateDirs(App(root) + "taiYi_f");
         WriteCommentFromPlainText(App(root) + "taiYi_f/老一_old.rtf", "老一的评语");
       },
       [](MRecordBase& s, const std::string& root) { s.Open(Db(root), App(root), true); }, true,
       true},
  };
}

// A scene copied from the prepared one, so that each cut starts from the same files.
std::string CopyScene(const std::string& from, const test::TempDir& dir, int n) {
  const std::string root = dir.path() + std::to_string(n) + "/";
  // Folder by folder (MinGW's recursive fs::copy fails on Windows).
  std::error_code ec;
  const fs::path source = native::ToPath(from), target = native::ToPath(root);
  fs::create_directories(target, ec);
  for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path to = target / fs::relative(it->path(), source, ec);
    if (it->is_directory()) {
      fs::create_directories(to, ec);
    } else {
      fs::copy_file(it->path(), to, ec);
      // With its time, as the automatic backups compare it.
      fs::last_write_time(to, fs::last_write_time(it->path(), ec), ec);
    }
  }
  return root;
}

void RunOn(const Operation& op, const std::string& root) {
  MRecordBase store;
  if (!op.opensItself) store.Open(Db(root), App(root), false);
  op.run(store, root);
}

// The scene after the program's next start (which repairs what it finds).
std::map<std::string, std::string> Reopened(const std::string& root) {
  {
    MRecordBase store;
    store.Open(Db(root), App(root), true);
  }
  return Snapshot(root);
}

class StoreCrash : public ::testing::Test {
 protected:
  void SetUp() override { fault::SetDurable(false); }
  void TearDown() override {
    fault::SetHook({});
    fault::SetDurable(true);
  }
};

TEST_F(StoreCrash, EveryStepOfEveryOperationLeavesTheOldOrTheNewState) {
  if (const std::string task = test::ChildTask(); !task.empty()) {
    // The child: runs operation number op on the store in the folder and ends at step cut.
    const std::size_t first = task.find(' '), second = task.find(' ', first + 1);
    const std::size_t op = std::stoul(task.substr(0, first));
    const int cut = std::stoi(task.substr(first + 1, second - first - 1));
    int step = 0;
    fault::SetHook([&step, cut](std::string_view) {
      if (++step == cut) std::_Exit(0);
      return true;
    });
    RunOn(Operations().at(op), task.substr(second + 1));
    std::_Exit(0);
  }
  test::TempDir dir("/dev/shm");
  const std::string base = dir.path() + "base/";
  MakeScene(base);
  int copies = 0;
  const std::vector<Operation> operations = Operations();
  for (std::size_t index = 0; index < operations.size(); ++index) {
    const Operation& op = operations[index];
    SCOPED_TRACE(op.name);
    const std::string prepared = CopyScene(base, dir, copies++);
    op.prepare(prepared);
    const auto before = Snapshot(prepared);

    // The whole operation, counting its steps.
    const std::string whole = CopyScene(prepared, dir, copies++);
    int steps = 0;
    fault::SetHook([&steps](std::string_view) {
      ++steps;
      return true;
    });
    RunOn(op, whole);
    fault::SetHook({});
    const auto after = Reopened(whole);
    ASSERT_GT(steps, 0);
    ASSERT_NE(before, after) << "the operation changed nothing";

    for (int cut = 1; cut <= steps; ++cut) {
      // Ended at the step, as by a crash.
      const std::string killed = CopyScene(prepared, dir, copies++);
      ASSERT_EQ(
          test::RunTestChild(std::to_string(index) + " " + std::to_string(cut) + " " + killed), 0);
      const auto state = Reopened(killed);
      EXPECT_TRUE(state == before || state == after)
          << "killed at step " << cut << " of " << steps << ":" << Difference(state, after)
          << "  /  against the old state:" << Difference(state, before);

      // The step fails.
      const std::string failed = CopyScene(prepared, dir, copies++);
      int step = 0;
      fault::SetHook([&step, cut](std::string_view) { return ++step != cut; });
      RunOn(op, failed);
      fault::SetHook({});
      const auto left = Reopened(failed);
      EXPECT_TRUE(left == before || left == after ||
                  (op.goesOnPastFailures && Whole(failed).empty()))
          << "step " << cut << " of " << steps << " failed:" << Difference(left, after)
          << "  /  against the old state:" << Difference(left, before) << "  /  " << Whole(failed);
      fs::remove_all(native::ToPath(killed));
      fs::remove_all(native::ToPath(failed));
    }
  }
}

// An add ended between its comment file and its commit: the comment file is there under its
// case's name, no case names it, and the next open removes it because its journal proves the
// program made it (the user's files beside it stay).
TEST_F(StoreCrash, AnAddEndedBeforeItsCommitLeavesAFileTheNextOpenRemoves) {
  if (const std::string root = test::ChildTask(); !root.empty()) {
    // The child: adds a case with a comment and ends at the commit.
    fault::SetHook([](std::string_view step) {
      if (step == "sql") std::_Exit(0);  // the commit
      return true;
    });
    MRecordBase store;
    store.Open(Db(root), App(root), false);
    AddWithComment(store, Case("庚", 7), "庚的评语");
    std::_Exit(1);
  }
  test::TempDir dir("/dev/shm");
  const std::string root = dir.path();
  MakeScene(root);
  const auto before = Snapshot(root);
  ASSERT_EQ(test::RunTestChild(root), 0);
  const std::string orphan = CommentFilePath(App(root), "庚_199005122307");
  ASSERT_TRUE(FileExists(orphan));
  EXPECT_EQ(Reopened(root), before);
}

}  // namespace
}  // namespace taiyi
