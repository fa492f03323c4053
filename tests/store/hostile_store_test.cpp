// Stores whose fault is in the store itself, or in a backup or import file handed to it: a
// primary id out of range, ids far apart, texts that are not UTF-8, comment stems no file system
// takes, a folder where a comment file should be, category lists that would not read back, a lost
// database, a user's own files in the comment folder, a comment folder that is a symbolic link,
// links and foreign objects in a backup.  Each is refused with a message and leaves the store as
// it was, or is walked, repaired or renamed so that nothing is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file_util.h"
#include "platform/gbk.h"
#include "store/case_actions.h"
#include "store/case_schema.h"
#include "store/case_search.h"
#include "store/comment_file.h"
#include "store/comment_rebuild.h"
#include "store/record_base.h"
#include "store/rtf_writer.h"
#include "store/sqlite_connection.h"
#include "store/store_messages.h"
#include "store/unclaimed_comments.h"
#include "store/whole_store.h"
#include "support/case_store_fixture.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

using test::CaseStoreFixture;
using test::TreeCase;

const std::string kFffd = "\xEF\xBF\xBD";

// Runs one statement on the store's database as another program (or a damaged disk) would.
void Poke(MRecordBase& store, const std::string& sql) {
  store.Connect();
  ASSERT_TRUE(store.Execute(sql)) << sql;
  ASSERT_TRUE(store.Disconnect());
}

std::string Bytes(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFile(path, bytes)) << path;
  return bytes;
}

TEST(HostileStore, APrimaryIdOutOfRangeIsRefusedAndTheFileLeftAlone) {
  for (const char* stored : {"2147483647", "-5", "4294967296"}) {
    CaseStoreFixture f;
    ASSERT_TRUE(f.opened);
    ASSERT_GT(f.Add(TreeCase("张三", 1990, 5, 12, "家人")), 0);
    Poke(f.store, std::string("update case_extra set primaryId=") + stored + ";");
    const std::string db = CaseDatabasePath(f.dir.path());
    const std::string before = Bytes(db);

    MRecordBase again;
    EXPECT_EQ(again.Open(db, f.dir.path(), true), -1) << stored;
    // 4294967296 is no 32-bit number at all: it cannot be read; the others are out of range.
    EXPECT_EQ(again.LastMessage(), std::string(stored) == "4294967296" ? kMsgCannotReadPrimaryId
                                                                       : kMsgPrimaryIdOutOfRange)
        << stored;
    EXPECT_EQ(Bytes(db), before) << stored;
  }
}

TEST(HostileStore, TheLastIdIsGivenOnceThenAddsAreRefused) {
  CaseStoreFixture f;
  ASSERT_GT(f.Add(TreeCase("甲", 1990, 5, 12, "家人")), 0);
  Poke(f.store, "update case_extra set primaryId=2147483645;");
  MRecordBase store;
  ASSERT_EQ(store.Open(CaseDatabasePath(f.dir.path()), f.dir.path(), false), 0);
  TRecordData r = TreeCase("乙", 1990, 5, 12, "家人");
  EXPECT_EQ(store.AddCase(r), kMaxCaseId);
  TRecordData s = TreeCase("丙", 1990, 5, 12, "家人");
  EXPECT_EQ(store.AddCase(s), -1);
  EXPECT_EQ(store.LastMessage(), kMsgNoMoreCaseIds);
  EXPECT_EQ(store.ReadPrimaryId(), kMaxCaseId);
  std::vector<int> ids;
  ASSERT_TRUE(store.CaseIds(ids));
  EXPECT_EQ(ids, (std::vector<int>{1, kMaxCaseId}));
}

// A primary id of two thousand million with three cases far apart: every walk over the cases
// visits the three ids and nothing else (a loop over every number would take half an hour).
TEST(HostileStore, WalksVisitTheIdsThatExistInOrder) {
  CaseStoreFixture f;
  for (int i = 0; i < 3; ++i)
    ASSERT_GT(f.Add(TreeCase("案" + std::to_string(i), 1990, 5, 12, i == 1 ? "文学家" : "家人")),
              0);
  Poke(f.store, "update case_data set id=1999999999 where id=3;");
  Poke(f.store, "update case_data set id=7 where id=2;");
  Poke(f.store, "update case_extra set primaryId=2000000000;");
  MRecordBase& store = f.store;
  ASSERT_EQ(store.Open(CaseDatabasePath(f.dir.path()), f.dir.path(), false), 0);

  std::vector<int> ids;
  ASSERT_TRUE(store.CaseIds(ids));
  EXPECT_EQ(ids, (std::vector<int>{1, 7, 1999999999}));
  ASSERT_TRUE(store.CaseIds(ids, true, 2));
  EXPECT_EQ(ids, (std::vector<int>{1999999999, 7}));

  std::vector<std::int32_t> found;
  FuzzySearch(store, {"案"}, found);
  EXPECT_EQ(found, (std::vector<std::int32_t>{1, 7, 1999999999}));

  // A missing comment file is written again for the case far up.
  ASSERT_TRUE(DeleteFile(CommentFilePath(f.dir.path(), "案2_199005120708")));
  EXPECT_TRUE(store.EnsureCommentFiles());
  EXPECT_TRUE(FileExists(CommentFilePath(f.dir.path(), "案2_199005120708")));

  test::TempDir other;
  EXPECT_EQ(ExportStore(store, other.file("out.db"), {"文学家"}, false, {}), 1);

  CaseStoreFixture g;
  EXPECT_EQ(ImportStore(g.store, CaseDatabasePath(f.dir.path()), {}), 3);
  EXPECT_EQ(g.store.PrimaryId(), 3);

  EXPECT_EQ(Compact(store, {}), 3);
  MRecordBase compacted;
  ASSERT_EQ(compacted.Open(CaseDatabasePath(f.dir.path()), f.dir.path(), false), 0);
  EXPECT_EQ(compacted.PrimaryId(), 3);
}

TEST(HostileStore, ImportRepairsTextsThatAreNotUtf8AndCountsTheCases) {
  CaseStoreFixture there;
  ASSERT_GT(there.Add(TreeCase("张三", 1990, 5, 12, "家人")), 0);
  ASSERT_GT(there.Add(TreeCase("李四", 1990, 5, 12, "家人")), 0);
  // GBK bytes where UTF-8 belongs, as an older program might have written them.
  Poke(there.store,
       "update case_data set name=cast(X'D5C5' as text), className=cast(X'B6F9FF' as text), "
       "remarkText=cast(X'61FF62' as text), addrName=cast(X'C0' as text) where id=1;");

  CaseStoreFixture here;
  ImportReport report;
  EXPECT_EQ(ImportStore(here.store, CaseDatabasePath(there.dir.path()), {}, &report), 2);
  EXPECT_EQ(report.repaired, 1);
  EXPECT_EQ(report.withoutComment, 0);
  EXPECT_EQ(ImportedMessage(2, report),
            "共导入 2 个案例！其中 1 个案例的文字含有无效的编码，已用“" + kFffd + "”代替。");

  TRecordData r;
  ASSERT_TRUE(here.store.LoadCase(1, r));
  EXPECT_EQ(r.name, kFffd + kFffd);
  EXPECT_EQ(r.className, kFffd + kFffd + kFffd);
  EXPECT_EQ(r.remarkText, "a" + kFffd + "b");
  EXPECT_EQ(r.place, kFffd);
  std::vector<std::string> categories;
  ASSERT_TRUE(here.store.LoadCategories(categories));
  EXPECT_EQ(categories.back(), kFffd + kFffd + kFffd);
  std::string comment;
  ASSERT_TRUE(ReadCommentPlainText(here.store.CommentPath(r), comment));
  EXPECT_EQ(comment, "a" + kFffd + "b");
}

// Stems no file system takes, a stem that leads out of the folder, a stem that is a folder
// here, and a category with a blank: each case arrives with its comment file under a stem
// that works, and the category list stays one name per category.
TEST(HostileStore, ImportGivesEveryCaseACommentFileItCanHave) {
  CaseStoreFixture there;
  for (int i = 0; i < 4; ++i) ASSERT_GT(there.Add(TreeCase("王五", 1990, 5, 12, "家人")), 0);
  Poke(there.store, "update case_data set remarkFile='" + std::string(300, 'x') + "' where id=1;");
  Poke(there.store, "update case_data set remarkFile='" + std::string(120, 'y') +
                        std::string(120, 'z') + "' where id=2;");
  Poke(there.store, "update case_data set remarkFile='taken', className='a b' where id=3;");
  Poke(there.store, "update case_data set name='../x', remarkFile='../../x' where id=4;");

  CaseStoreFixture here;
  ASSERT_TRUE(CreateDirs(CommentFilePath(here.dir.path(), "taken")));
  ImportReport report;
  ASSERT_EQ(ImportStore(here.store, CaseDatabasePath(there.dir.path()), {}, &report), 4);
  EXPECT_EQ(report.withoutComment, 0);
  for (int id = 1; id <= 4; ++id) {
    TRecordData r;
    ASSERT_TRUE(here.store.LoadCase(id, r));
    EXPECT_LE(r.remarkFile.size(), 200u) << id;
    EXPECT_TRUE(FileExists(here.store.CommentPath(r))) << id << " " << r.remarkFile;
  }
  std::vector<std::string> categories;
  ASSERT_TRUE(here.store.LoadCategories(categories));
  EXPECT_EQ(categories, DefaultCategoryList());
  // Nothing was written outside the comment folder.
  EXPECT_FALSE(FileExists(here.dir.path() + "x.rtf"));
}

TEST(HostileStore, ACategoryListThatWouldNotReadBackIsRefused) {
  CaseStoreFixture f;
  const std::vector<std::vector<std::string>> lists = {{}, {""}, {"家人", "亲戚 朋友"}, {"a b"}};
  for (const auto& list : lists) {
    EXPECT_FALSE(f.store.SaveCategories(list));
    EXPECT_FALSE(f.store.LastMessage().empty());
    std::vector<std::string> stored;
    ASSERT_TRUE(f.store.LoadCategories(stored));
    EXPECT_EQ(stored, DefaultCategoryList());
  }
  EXPECT_EQ(f.store.LastMessage(), std::string(kMsgBadCategoryName) + "“a b”");
  EXPECT_TRUE(f.store.SaveCategories({"一类"}));
}

// A folder where a case's comment file belongs: showing the case falls back to its
// remarkText, and a search reads no comment from it.
TEST(HostileStore, ACommentPathThatIsAFolderIsNoCommentFile) {
  CaseStoreFixture f;
  TRecordData r = TreeCase("赵六", 1990, 5, 12, "家人");
  r.remarkText = "评语文字";
  std::string path;
  const int id = SaveNewCase(f.store, r, "家人", "{\\rtf1 x}", "评语文字", path);
  ASSERT_GT(id, 0);
  ASSERT_TRUE(DeleteFile(path));
  ASSERT_TRUE(CreateDirs(path));

  TRecordData shown;
  CaseComment comment;
  std::string shownPath;
  ASSERT_TRUE(ShowCase(f.store, id, shown, comment, shownPath));
  EXPECT_FALSE(comment.isRichText);
  EXPECT_EQ(comment.text, "评语文字");
  std::vector<std::int32_t> found;
  FuzzySearch(f.store, {"赵六"}, found);
  EXPECT_EQ(found, std::vector<std::int32_t>{id});
  FuzzySearch(f.store, {"评语"}, found);
  EXPECT_TRUE(found.empty());
  // A new case of the same name and minute does not take the folder's name.
  std::string stem;
  EXPECT_NE(f.store.MakeCommentFileName(shown, stem), path);
}

// The names of the store's cases in id order.
std::vector<std::string> Names(MRecordBase& store) {
  std::vector<int> ids;
  EXPECT_TRUE(store.CaseIds(ids));
  std::vector<std::string> names;
  for (const int id : ids) {
    TRecordData r;
    if (store.LoadCase(id, r)) names.push_back(r.name);
  }
  return names;
}

// "type name" of every schema object of the database, in name order, read without writing.
// The objects of the database's schema, those of the store's own tables beside the case table
// (case_linked_tables.h) left out.
std::vector<std::string> Schema(const std::string& db) {
  SqliteConnection connection;
  EXPECT_EQ(connection.OpenReadOnly(db), SQLITE_OK) << db;
  SqliteStatement st(connection.Handle(),
                     "select type, name, tbl_name from sqlite_master order by name;");
  std::vector<std::string> objects;
  while (st.Step() == SQLITE_ROW) {
    bool own = false;
    for (const CaseLinkedTable& table : CaseLinkedTables())
      own = own || st.ColumnText(2) == table.name;
    if (!own) objects.push_back(st.ColumnText(0) + " " + st.ColumnText(1));
  }
  return objects;
}

// The objects of a store this program makes: its two tables and the tables beside them.
std::vector<std::string> OwnSchema() {
  CaseStoreFixture fresh;
  return Schema(CaseDatabasePath(fresh.dir.path()));
}

// A backup of a store of one case (甲) in backup/ under the folder, made by the program.
std::string MakeBackup(const test::TempDir& dir) {
  CaseStoreFixture source;
  EXPECT_GT(source.Add(TreeCase("甲", 1990, 5, 12, "家人")), 0);
  const std::string backup = dir.path() + "backup/";
  EXPECT_TRUE(CreateDirs(backup));
  EXPECT_TRUE(Backup(source.store, backup)) << source.store.LastMessage();
  return backup;
}

// Links and special files where a backup or an import has its files: each is refused with
// its path named, nothing is read through it, and the store keeps its cases.
TEST(HostileStore, LinksInABackupOrAnImportAreRefusedAndNamed) {
  namespace fs = std::filesystem;
  test::TempDir outside;
  const std::string secret = outside.file("secret.rtf");
  ASSERT_TRUE(WriteCommentFromPlainText(secret, "不应读到"));
  const struct {
    const char* what;
    // Changes the backup folder; returns the path the refusal must name.
    std::function<std::string(const std::string& backup)> spoil;
  } cases[] = {
      {"a comment file linked to a file outside",
       [&](const std::string& b) {
         const std::string file = ListFiles(b + "TaiYi_f", "*.rtf").front();
         fs::remove(b + "TaiYi_f/" + file);
         fs::create_symlink(secret, b + "TaiYi_f/" + file);
         return b + "TaiYi_f/" + file;
       }},
      {"a comment folder linked to a folder outside",
       [&](const std::string& b) {
         fs::remove_all(b + "TaiYi_f");
         fs::create_directory_symlink(outside.path(), b + "TaiYi_f");
         return b + "TaiYi_f";
       }},
      {"a folder named like a comment file",
       [&](const std::string& b) {
         CreateDirs(b + "TaiYi_f/乙.rtf");
         return b + "TaiYi_f/乙.rtf";
       }},
      {"a database linked to another store's",
       [&](const std::string& b) {
         fs::rename(b + "TaiYi.db", outside.file("TaiYi.db"));
         fs::create_symlink(outside.file("TaiYi.db"), b + "TaiYi.db");
         return b + "TaiYi.db";
       }},
      {"a journal linked to a file outside",
       [&](const std::string& b) {
         fs::create_symlink(secret, b + "TaiYi.db-journal");
         return b + "TaiYi.db-journal";
       }},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string backup = MakeBackup(dir);
    const std::string named = c.spoil(backup);
    CaseStoreFixture f;
    ASSERT_GT(f.Add(TreeCase("本", 1990, 5, 12, "家人")), 0);
    EXPECT_FALSE(Restore(f.store, backup)) << c.what;
    EXPECT_EQ(f.store.LastMessage(), kMsgIrregularSource + named) << c.what;
    EXPECT_EQ(CheckRestoreSource(backup), kMsgIrregularSource + named) << c.what;
    EXPECT_EQ(Names(f.store), std::vector<std::string>{"本"}) << c.what;
    EXPECT_EQ(ListFiles(CommentFolder(f.dir.path()), "*.rtf"),
              std::vector<std::string>{"本_199005120708.rtf"})
        << c.what;
  }
  // The file to import is a link.
  test::TempDir dir;
  const std::string backup = MakeBackup(dir);
  fs::create_symlink(backup + "TaiYi.db", dir.file("import.db"));
  CaseStoreFixture f;
  EXPECT_EQ(ImportStore(f.store, dir.file("import.db"), {}), 0);
  EXPECT_EQ(f.store.LastMessage(), kMsgIrregularSource + dir.file("import.db"));
  EXPECT_TRUE(Names(f.store).empty());
}

// Triggers, views, indexes and tables of its own in a backup or an import file stay behind:
// only the cases and the store's list arrive, so nothing in the file acts on the store later
// (a trigger that deleted every new case made adds print an id and store nothing).
TEST(HostileStore, ABackupOrImportBringsOnlyTheCases) {
  const char* extras[] = {
      "create trigger eat after insert on case_data begin delete from case_data where "
      "id=new.id; end;",
      "create view case_view as select * from case_data;",
      "create table notes(x); create index by_name on case_data(name);",
  };
  for (const char* extra : extras) {
    for (const bool restore : {true, false}) {
      test::TempDir dir;
      const std::string backup = MakeBackup(dir);
      {
        MRecordBase b;
        ASSERT_EQ(b.OpenPrivate(backup + "TaiYi.db", backup), 0);
        Poke(b, extra);
      }
      CaseStoreFixture f;
      if (restore)
        ASSERT_TRUE(Restore(f.store, backup)) << f.store.LastMessage();
      else
        ASSERT_EQ(ImportStore(f.store, backup + "TaiYi.db", {}), 1) << f.store.LastMessage();
      MRecordBase after;
      ASSERT_EQ(after.Open(CaseDatabasePath(f.dir.path()), f.dir.path(), false), 0);
      TRecordData r = TreeCase("乙", 1991, 5, 12, "家人");
      const int id = after.AddCase(r);
      ASSERT_GT(id, 0) << extra;
      EXPECT_EQ(Names(after), (std::vector<std::string>{"甲", "乙"})) << extra << restore;
      EXPECT_EQ(Schema(CaseDatabasePath(f.dir.path())), OwnSchema()) << extra << restore;
    }
  }
}

// The file to import is only read: a file with case_extra but no case_data, and a whole store,
// are byte for byte the same afterwards.
TEST(HostileStore, AnImportFileIsNeverChanged) {
  test::TempDir dir;
  const std::string backup = MakeBackup(dir);
  const std::string extraOnly = dir.file("extra_only.db");
  {
    MRecordBase b;
    ASSERT_EQ(b.OpenPrivate(extraOnly, dir.path()), 0);
    Poke(b, "drop table case_data;");
  }
  for (const std::string& file : {extraOnly, backup + "TaiYi.db"}) {
    const std::string before = Bytes(file);
    CaseStoreFixture f;
    ImportStore(f.store, file, {});
    EXPECT_EQ(Bytes(file), before) << file;
    EXPECT_FALSE(FileExists(file + "-journal")) << file;
  }
  std::vector<std::string> kept = OwnSchema();
  std::erase(kept, "table case_data");
  EXPECT_EQ(Schema(extraOnly), kept);
}

// Every file under dir with its bytes (folders and links as such), links not followed.
std::map<std::string, std::string> FilesUnder(const std::string& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().string().substr(dir.size());
    if (it->is_symlink())
      files[name] = "-> " + std::filesystem::read_symlink(it->path(), ec).string();
    else if (it->is_regular_file() && !name.ends_with(".lock"))
      ReadFile(it->path().string(), files[name]);
  }
  return files;
}

// The user's own files beside the comment files, and one comment file whose case is gone.
void AddForeignFiles(const std::string& comments) {
  ASSERT_TRUE(WriteFileAtomic(comments + "my-notes.rtf", "{\\rtf1 mine}"));
  ASSERT_TRUE(WriteFileAtomic(comments + "草稿.tmp", "draft"));
  ASSERT_TRUE(WriteCommentFromPlainText(comments + "孤儿_195001020304.rtf", "无主的评语"));
}

// What an open, and every command after it, leaves of comment files it cannot prove it wrote:
// a database lost in three ways (its comment files all stay, the open refuses with a message,
// the cases are rebuilt from the files' names), the user's own files and a comment file no
// case names (they stay through the open; the check moves only the program's file, once), a
// comment folder that is a symbolic link to another folder (nothing there is touched).
TEST(HostileStore, TheOpenRemovesNothingItCannotProveItWrote) {
  struct Row {
    const char* what;
    std::function<void(const std::string& app)> damage;
    bool lost;
  };
  const std::vector<Row> rows = {
      {"database deleted", [](const std::string& app) { DeleteFile(CaseDatabasePath(app)); }, true},
      {"database emptied",
       [](const std::string& app) { WriteFileAtomic(CaseDatabasePath(app), ""); }, true},
      {"case table dropped",
       [](const std::string& app) {
         MRecordBase s;
         s.OpenPrivate(CaseDatabasePath(app), app);
         Poke(s, "drop table case_data;");
       },
       true},
      {"foreign files", [](const std::string& app) { AddForeignFiles(CommentFolder(app)); }, false},
      {"comment folder is a link",
       [](const std::string& app) {
         std::filesystem::rename(app + "TaiYi_f", app + "elsewhere");
         std::filesystem::create_directory_symlink(app + "elsewhere", app + "TaiYi_f");
         AddForeignFiles(app + "elsewhere/");
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CaseStoreFixture f;
    const std::string app = f.dir.path();
    std::string path;
    TRecordData a = TreeCase("张三", 1990, 5, 12, "家人");
    ASSERT_GT(SaveNewCase(f.store, a, "家人", PlainTextToRtf("甲的评语"), "甲的评语", path), 0);
    TRecordData b = TreeCase("李四", -119, 3, 4, "家人");
    ASSERT_GT(SaveNewCase(f.store, b, "家人", PlainTextToRtf("乙的评语"), "乙的评语", path), 0);
    row.damage(app);
    const auto before = FilesUnder(app);

    // Two opens (the second is where the old store lost every comment file).
    for (int open = 0; open < 2; ++open) {
      MRecordBase store;
      EXPECT_EQ(store.Open(CaseDatabasePath(app), app, true), row.lost ? -1 : 0);
      EXPECT_EQ(store.DatabaseLost(), row.lost);
      if (row.lost) {
        EXPECT_EQ(store.LastMessage(), kMsgDatabaseLost);
      }
    }
    auto after = FilesUnder(app);
    after.erase("dat/TaiYi.db");
    auto want = before;
    want.erase("dat/TaiYi.db");
    EXPECT_EQ(after, want);

    MRecordBase store;
    if (row.lost) {
      ASSERT_EQ(store.Open(CaseDatabasePath(app), app, true, MRecordBase::LostDatabase::kMakeAnew),
                0);
      RebuildReport report;
      ASSERT_TRUE(RebuildCasesFromComments(store, report));
      EXPECT_EQ(RebuildMessage(report),
                "已经从评语文件重建 2 个案例（类别为“临时保存”，按公历日期）。");
      std::vector<int> ids;
      ASSERT_TRUE(store.CaseIds(ids));
      ASSERT_EQ(ids.size(), 2u);
      TRecordData r;
      ASSERT_TRUE(store.LoadCase(ids[1], r));
      EXPECT_EQ(r.name, "李四");
      EXPECT_EQ(r.year, -119);  // stored as written in the name
      EXPECT_EQ(r.remarkText, "乙的评语");
      EXPECT_EQ(r.remarkFile, "李四_-11903040708");
      continue;
    }
    ASSERT_EQ(store.Open(CaseDatabasePath(app), app, true), 0);
    std::vector<std::string> moved;
    const bool link = IsSymbolicLink(app + "TaiYi_f");
    EXPECT_EQ(MoveUnclaimedComments(store, moved), !link);
    if (link) {
      EXPECT_EQ(store.LastMessage(), kMsgCommentFolderIsLink);
      after = FilesUnder(app);
      after.erase("dat/TaiYi.db");
      EXPECT_EQ(after, want);
      continue;
    }
    EXPECT_EQ(moved, std::vector<std::string>{"孤儿_195001020304.rtf"});
    EXPECT_EQ(UnclaimedMessage(store, moved), "有 1 个评语文件没有对应的案例，已经移到“" +
                                                  UnclaimedCommentFolder(app) +
                                                  "”文件夹（没有删除）。");
    EXPECT_TRUE(FileExists(UnclaimedCommentFolder(app) + "孤儿_195001020304.rtf"));
    EXPECT_TRUE(FileExists(CommentFolder(app) + "my-notes.rtf"));
    EXPECT_TRUE(FileExists(CommentFolder(app) + "草稿.tmp"));
    // Reported once: a second check finds nothing more.
    EXPECT_TRUE(MoveUnclaimedComments(store, moved));
    EXPECT_TRUE(moved.empty());
  }
}

// The user's own files in the comment folder through a restore, a replacement by a backup and
// delete-all: the user's notes, a draft, a folder of pictures and a comment file no case names
// all stay (in the comment folder, or in the unclaimed folder when a file of the backup took
// the name); only comment files that the cases named go.  A link in the folder is not followed.
TEST(HostileStore, WholeStoreWorkKeepsTheUsersFiles) {
  using Files = std::map<std::string, std::string>;
  const std::string unclaimed = std::string(kUnclaimedFolderName) + "/";
  const Files userFiles = {{"TaiYi_f/my-notes.rtf", "mine"},
                           {"TaiYi_f/草稿.txt", "draft"},
                           {"TaiYi_f/图片/a.jpg", "jpeg"},
                           {"TaiYi_f/link.rtf", "-> /etc/passwd"}};
  struct Row {
    const char* what;
    std::function<bool(MRecordBase&, const std::string& backup)> run;
    bool ownCommentStays;  // the comment file of the case the backup does not have
    Files want;            // of the user's files and the backup's, where they end
  };
  const std::vector<Row> rows = {
      {"restore",
       [](MRecordBase& s, const std::string& b) { return Restore(s, b); },
       true,
       {{"TaiYi_f/my-notes.rtf", "backup's"},
        {unclaimed + "my-notes.rtf", "mine"},
        {"TaiYi_f/草稿.txt", "draft"},
        {"TaiYi_f/图片/a.jpg", "jpeg"},
        {"TaiYi_f/link.rtf", "-> /etc/passwd"}}},
      {"replace with a backup",
       [](MRecordBase& s, const std::string& b) { return ReplaceWithBackup(s, b); },
       false,
       {{"TaiYi_f/my-notes.rtf", "backup's"},
        {unclaimed + "my-notes.rtf", "mine"},
        {"TaiYi_f/草稿.txt", "draft"},
        {"TaiYi_f/图片/a.jpg", "jpeg"},
        {"TaiYi_f/link.rtf", "-> /etc/passwd"}}},
      {"delete all", [](MRecordBase& s, const std::string&) { return DeleteAll(s); }, false,
       userFiles},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CaseStoreFixture f;
    const std::string app = f.dir.path();
    std::string path;
    TRecordData a = TreeCase("张三", 1990, 5, 12, "家人");
    ASSERT_GT(SaveNewCase(f.store, a, "家人", PlainTextToRtf("甲的评语"), "甲的评语", path), 0);
    const std::string backup = app + "备份/";
    ASSERT_TRUE(CreateDirs(backup));
    ASSERT_TRUE(Backup(f.store, backup)) << f.store.LastMessage();
    ASSERT_TRUE(WriteFileAtomic(backup + "TaiYi_f/my-notes.rtf", "backup's"));
    TRecordData b = TreeCase("李四", 1991, 3, 4, "家人");
    std::string ownComment;
    ASSERT_GT(SaveNewCase(f.store, b, "家人", PlainTextToRtf("乙的评语"), "乙的评语", ownComment),
              0);
    ASSERT_TRUE(CreateDirs(app + "TaiYi_f/图片"));
    for (const auto& [name, bytes] : userFiles)
      if (bytes.starts_with("-> "))
        std::filesystem::create_symlink(bytes.substr(3), app + name);
      else
        ASSERT_TRUE(WriteFileAtomic(app + name, bytes));
    ASSERT_TRUE(WriteCommentFromPlainText(app + "TaiYi_f/孤儿_195001020304.rtf", "无主的评语"));

    ASSERT_TRUE(row.run(f.store, backup)) << f.store.LastMessage();
    const Files after = FilesUnder(app);
    for (const auto& [name, bytes] : row.want)
      EXPECT_EQ(after.count(name) ? after.at(name) : "(none)", bytes) << name;
    // The comment file no case named is the program's kind of file but not proven its own.
    EXPECT_TRUE(FileExists(app + "TaiYi_f/孤儿_195001020304.rtf"));
    EXPECT_EQ(FileExists(ownComment), row.ownCommentStays);
    EXPECT_FALSE(PathExists(app + "TaiYi_f.old"));
  }
}

}  // namespace
}  // namespace taiyi
