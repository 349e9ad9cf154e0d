// Delete and archive run: the per-file unit on real files and a real
// database, counts, cache drop, log order, progress texts, stale rows, a
// database step that fails half-way and a commit that fails.
#include "tests/support/shm_dir.h"
#include "tests/support/stat_time.h"
#include "cleanup/clean_process.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

#include "cleanup/file_list_query.h"
#include "store/format.h"
#include "tests/cleanup/page3_fixture.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

const std::string kDeleted =
    "\xEF\xB8\x8F"
    "已删除";
const std::string kArchived =
    "\xEF\xB8\x8F"
    "已归档";

#ifndef _WIN32
bool same_file_system(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}
#endif

class CleanRun : public Page3DbTest {
 protected:
  cleanup::CleanResult run(const std::vector<std::string>& files, cleanup::CleanOperation op,
                           const std::optional<std::string>& purge = std::nullopt) {
    return cleanup::clean_files(*db, rep, files, op, purge);
  }
};

TEST_F(CleanRun, DeletingOneCopyOfAPairRewritesTheCountAndDropsBothFoldersWithAncestors) {
  const std::string a = add("p/q/a.txt", "same content");
  const std::string b = add("r/b.txt", "same content");
  recount();
  const std::vector<std::string> dropped = {test_files::os_path("/"), root, root + test_files::native("p/"),
                                            root + test_files::native("p/q/"), root + test_files::native("r/")};
  for (auto& k : dropped) cache(k);
  cache(root + test_files::native("other/"));
  cache(root + test_files::native("p/q/deeper/"));

  cleanup::CleanResult res = run({a}, cleanup::CleanOperation::remove);
  EXPECT_EQ(res.done_counter, 1);
  EXPECT_EQ(res.fail_counter, 0);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(has_row(a));
  EXPECT_EQ(dup_count(b), 1);
  for (auto& k : dropped) EXPECT_FALSE(cached(k)) << k;
  EXPECT_TRUE(cached(root + test_files::native("other/")));
  EXPECT_TRUE(cached(root + test_files::native("p/q/deeper/")));  // below, not an ancestor
  EXPECT_FALSE(db->in_transaction());
  EXPECT_EQ(rep.logs, (std::vector<LogEntry>{{"删除", kDeleted, a}}));
  EXPECT_EQ(rep.statuses, (std::vector<std::string>{"已执行1 个重复文件 删除。成功：1 ；失败：0 。"}));
  // The last copy is no duplicate any more: the rebuilt list leaves it out.
  EXPECT_TRUE(cleanup::file_list_query(*db, root, "", 0).empty());
}

// Every copy selected: each deletion rewrites the others' count, and the
// last copy stays, refused like a stale file, also in a later run.
TEST_F(CleanRun, DeletingEveryCopyCountsDownAndKeepsTheLast) {
  std::vector<std::string> copies;
  for (int i = 0; i < 4; ++i) copies.push_back(add("c" + std::to_string(i) + "/f", "four times"));
  recount();
  cleanup::CleanResult res = run(copies, cleanup::CleanOperation::remove);
  EXPECT_EQ(res.done_counter, 3);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_EQ(rep.logs.back(), (LogEntry{"删除", "删除失败！", store::log_subject(copies[3], "没有可验证的其他副本")}));
  EXPECT_TRUE(fs::exists(copies[3]));
  EXPECT_EQ(dup_count(copies[3]), 1);
  res = run({copies[3]}, cleanup::CleanOperation::remove);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_EQ(read_whole_file(copies[3]), "four times");
  EXPECT_EQ(store::as_int(db->query_one("select count(*) from target_file")[0]), 1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(fs::exists(copies[i]));
}

// A row for the database itself (left by an older version, or through a
// second name): neither run touches the file under SQLite.
TEST_F(CleanRun, TheDatabaseFilesAreNeverDeletedNorMovedWhateverTheirRowsSay) {
  const std::string copy = add("x/copy", "pair");
  const std::string second_name = root + "second-name.db";
  ASSERT_TRUE(test_files::hard_link(db_file(), second_name));
  for (const std::string& own : {db_file(), second_name}) put(own, 1, scan::recorded_digest(rep, copy));
  recount();
  // The rows match the file as it is now (its writes go to the log), so
  // only its identity can keep it.
  db->wait_for_checkpoint();
  db->execute("update target_file set filesize = ?, modifytime = ? where filename in (?, ?)",
              {test_files::file_size(db_file()), recorded_mtime(db_file()), db_file(), second_name});
  db->commit();
  fs::create_directory(root + "archive");
  for (cleanup::CleanOperation op : {cleanup::CleanOperation::remove, cleanup::CleanOperation::archive}) {
    const std::string& type = cleanup::operation_word(op);
    SCOPED_TRACE(type);
    rep.logs.clear();
    cleanup::CleanResult res = run({db_file(), second_name}, op, root + "archive");
    EXPECT_EQ(res.done_counter, 0);
    EXPECT_EQ(res.fail_counter, 2);
    EXPECT_EQ(rep.logs, (std::vector<LogEntry>{
                            {type, type + "失败！", store::log_subject(db_file(), "是本程序自己的数据文件")},
                            {type, type + "失败！", store::log_subject(second_name, "是本程序自己的数据文件")}}));
  }
  EXPECT_TRUE(fs::exists(db_file()));
  EXPECT_TRUE(fs::is_empty(root + "archive"));
  EXPECT_TRUE(has_row(copy));
}

TEST_F(CleanRun, AFileGoneFromDiskFailsKeepsItsRowAndDropsNoCache) {
  const std::string a = add("x/a", "pair");
  const std::string b = add("y/b", "pair");
  recount();
  cache(root + test_files::native("x/"));
  cache(root + test_files::native("y/"));
  fs::remove(a);
  cleanup::CleanResult res = run({a}, cleanup::CleanOperation::remove);
  EXPECT_EQ(res.done_counter, 0);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_TRUE(has_row(a));
  EXPECT_EQ(dup_count(b), 2);
  EXPECT_TRUE(cached(root + test_files::native("x/")));
  EXPECT_TRUE(cached(root + test_files::native("y/")));
  EXPECT_EQ(rep.logs, (std::vector<LogEntry>{{"删除", "删除失败！", store::log_subject(a, "文件不存在或无法访问")}}));
}

// The list can be older than the disk: a file changed since its scan is not
// the copy it was, and a file whose row is gone is not known any more.
TEST_F(CleanRun, NothingIsDeletedOrMovedWhenTheFileNoLongerMatchesItsRow) {
  struct Case {
    const char* what;
    void (*change)(store::Db&, const std::string& path);
  };
  const Case cases[] = {
      {"same size, new time",
       [](store::Db&, const std::string& p) {
         std::ofstream(p, std::ios::binary) << "PAIR";  // same length, other content
         test_files::set_mtime(p, 1234567890, 500);
       }},
      {"new size", [](store::Db&, const std::string& p) { std::ofstream(p, std::ios::app) << " and more"; }},
      {"row gone",
       [](store::Db& d, const std::string& p) { d.execute("delete from target_file where filename = ?", {p}); }},
#ifndef _WIN32  // Windows links are reparse points, which Wine does not make
      {"now a link",
       [](store::Db&, const std::string& p) {
         std::string kept = p + ".kept";
         fs::rename(p, kept);
         fs::create_symlink(kept, p);
       }},
#endif
  };
  const std::string purge = tmp.mkdir("archive");
  int n = 0;
  for (const Case& c : cases) {
    for (cleanup::CleanOperation op : {cleanup::CleanOperation::remove, cleanup::CleanOperation::archive}) {
      const std::string& type = cleanup::operation_word(op);
      SCOPED_TRACE(std::string(c.what) + " " + type);
      const std::string dir = "s" + std::to_string(n++) + "/";
      const std::string a = add(dir + "a", "pair");
      add(dir + "b", "pair");
      recount();
      c.change(*db, a);
      const std::string before = read_whole_file(a);
      rep = RecordingReporter{};
      cleanup::CleanResult res = run({a}, op, purge);
      EXPECT_EQ(res.done_counter, 0);
      EXPECT_EQ(res.fail_counter, 1);
      EXPECT_TRUE(fs::exists(fs::symlink_status(a)));
      EXPECT_EQ(read_whole_file(a), before);
      EXPECT_FALSE(fs::exists(purge + test_files::native("/a")));
      ASSERT_EQ(rep.logs.size(), 1u);
      EXPECT_EQ(rep.logs[0].result, type + "失败！");
      fs::remove(purge + test_files::native("/a"));
    }
  }
}

TEST_F(CleanRun, ADatabaseStepFailingAfterTheDiskStepCountsAsAFailureOnly) {
  const std::string a = add("x/a", "pair");
  add("y/b", "pair");
  recount();
  db->execute("create trigger refuse before delete on target_file begin select raise(abort, 'refused'); end");
  cleanup::CleanResult res = run({a}, cleanup::CleanOperation::remove);
  EXPECT_FALSE(fs::exists(a));  // the disk step had been done
  EXPECT_EQ(res.done_counter, 0);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_EQ(rep.logs, (std::vector<LogEntry>{{"删除", "删除失败！", store::log_subject(a, "数据库更新失败")}}));
  EXPECT_EQ(rep.statuses.back(), "已执行1 个重复文件 删除。成功：0 ；失败：1 。");
}

// The copies' new count refused for one digest: that file's row delete is
// undone with it, so the batch's commit cannot record half of its step, and
// the run goes on with the next file.
TEST_F(CleanRun, ADatabaseStepIsUndoneWholeWhenItsSecondStatementFails) {
  const std::string a = add("x/a", "first pair");
  const std::string b = add("y/b", "first pair");
  const std::string c = add("z/c", "second pair");
  const std::string d = add("w/d", "second pair");
  recount();
  cache(root + test_files::native("x/"));
  cache(root + test_files::native("y/"));
  db->execute("create temp table refused as select hashchecksum from target_file where filename = ?", {a});
  db->execute(
      "create temp trigger refuse before update on target_file when old.hashchecksum in (select hashchecksum "
      "from refused) begin select raise(abort, 'refused'); end");
  cleanup::CleanResult res = run({a, c}, cleanup::CleanOperation::remove);
  EXPECT_EQ(res.done_counter, 1);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_FALSE(res.db_unwritable);
  EXPECT_FALSE(fs::exists(a));  // the disk step had been done
  EXPECT_TRUE(has_row(a));
  EXPECT_EQ(dup_count(b), 2);
  EXPECT_TRUE(cached(root + test_files::native("x/")));
  EXPECT_TRUE(cached(root + test_files::native("y/")));
  EXPECT_FALSE(fs::exists(c));
  EXPECT_FALSE(has_row(c));
  EXPECT_EQ(dup_count(d), 1);
  EXPECT_EQ(rep.logs, (std::vector<LogEntry>{{"删除", "删除失败！", store::log_subject(a, "数据库更新失败")},
                                             {"删除", kDeleted, c}}));
  // What the run left is committed: a second connection sees the same.
  store::Db other(db_file());
  EXPECT_FALSE(other.query_one("select 1 from target_file where filename = ?", {a}).empty());
  EXPECT_TRUE(other.query_one("select 1 from target_file where filename = ?", {c}).empty());
}

// The database cannot be written from the second ten files on: the run
// ends there, the first ten recorded, the files done since then gone from
// disk but recorded again, each of them logged as done, and the connection
// left fit for work. Two ways: the commit after the 20th file fails (a
// reference checked only at the commit stands in for a full disk), or
// SQLite rolls the whole transaction back in the 16th file's database step,
// as it may on a full disk.
TEST_F(CleanRun, AnUnwritableDatabaseEndsTheRunAndEveryFileDoneIsLoggedAndCounted) {
  struct Way {
    const char* what;
    std::vector<std::string> refuse;  // makes the database refuse the file of table held
    std::string undo;
    int64_t reached, failed;  // files the run reached, and which of them failed
  };
  const Way ways[] = {
      {"commit refused",
       {"create table refuse (filename text references target_file (filename) deferrable initially deferred)",
        "insert into refuse select filename from held"},
       "drop table refuse",
       20,
       0},
      {"transaction rolled back",
       {"create temp trigger refuse before update on target_file when old.hashchecksum in (select hashchecksum from "
        "held) begin select raise(rollback, 'gone'); end"},
       "drop trigger refuse",
       16,
       1},
  };
  const std::string purge = tmp.mkdir("archive");
  int n = 0;
  for (const Way& way : ways) {
    for (cleanup::CleanOperation op : {cleanup::CleanOperation::remove, cleanup::CleanOperation::archive}) {
      const std::string& type = cleanup::operation_word(op);
      SCOPED_TRACE(std::string(way.what) + " " + type);
      const std::string run_dir = "r" + std::to_string(n++) + "/";
      std::vector<std::string> files;
      for (int i = 0; i < 30; ++i)
        files.push_back(
            add(run_dir + "d" + std::to_string(i / 10) + "/" + run_dir.substr(0, 2) + "f" + std::to_string(i),
                run_dir + " content " + std::to_string(i)));
      for (int i = 0; i < 30; ++i)
        add(run_dir + test_files::native("kept/k") + std::to_string(i), run_dir + " content " + std::to_string(i));
      recount();
      for (int d = 0; d < 3; ++d) cache(root + run_dir + "d" + std::to_string(d) + "/");
      db->execute("create table held as select filename, hashchecksum from target_file where filename = ?",
                  {files[15]});
      for (const std::string& sql : way.refuse) db->execute(sql);
      db->commit();
      db->execute("PRAGMA foreign_keys = ON");
      rep = RecordingReporter{};

      cleanup::CleanResult res = run(files, op, purge);
      EXPECT_TRUE(res.db_unwritable);
      EXPECT_EQ(res.done_counter, way.reached - way.failed);
      EXPECT_EQ(res.fail_counter, way.failed);
      EXPECT_EQ(res.left_counter, 30 - way.reached);
      EXPECT_FALSE(db->in_transaction());
      ASSERT_EQ(rep.logs.size(), static_cast<size_t>(way.reached));
      for (int i = 0; i < way.reached; ++i) {
        if (i < way.reached - way.failed)
          EXPECT_EQ(rep.logs[i], (LogEntry{type,
                                           "\xEF\xB8\x8F"
                                           "已" +
                                               type,
                                           files[i]}));
        else EXPECT_EQ(rep.logs[i], (LogEntry{type, type + "失败！", store::log_subject(files[i], "数据库更新失败")}));
        EXPECT_FALSE(fs::exists(files[i])) << i;
        EXPECT_EQ(has_row(files[i]), i >= 10) << i;  // the second ten were rolled back
      }
      for (int i = way.reached; i < 30; ++i) EXPECT_TRUE(fs::exists(files[i]) && has_row(files[i])) << i;
      EXPECT_FALSE(cached(root + run_dir + test_files::native("d0/")));  // dropped with the first ten's commit
      EXPECT_TRUE(cached(root + run_dir + test_files::native("d1/")));
      const std::string done = std::to_string(res.done_counter), failed = std::to_string(res.fail_counter);
      EXPECT_EQ(rep.statuses.back(),
                "数据库无法写入，" + type + "已中止。成功：" + done + " ；失败：" + failed + " 。");
      EXPECT_EQ(cleanup::clean_unwritable_text(op, res),
                "成功：" + done + "；失败：" + failed + "。\n数据库无法写入，已完成的" + type +
                    "未能全部记入数据库。其余" + std::to_string(30 - way.reached) + "个文件未" + type + "。");

      // Nothing of the failure stays behind to fail the next commit.
      db->execute("PRAGMA foreign_keys = OFF");
      db->execute(way.undo);
      db->execute("drop table held");
      rep = RecordingReporter{};
      res = run(std::vector<std::string>(files.begin() + way.reached, files.end()), op, purge);
      EXPECT_FALSE(res.db_unwritable);
      EXPECT_EQ(res.done_counter, 30 - way.reached);
      EXPECT_FALSE(has_row(files[25]));
    }
  }
}

// Each file is logged as it is done, so the log keeps the list's order.
TEST_F(CleanRun, ProgressEveryTenthFileAndTheLogInListOrder) {
  std::vector<std::string> files;
  for (int i = 0; i < 25; ++i) files.push_back(add("d/f" + std::to_string(100 + i), "same"));
  add("kept/f", "same");  // the copy that stays
  recount();
  // The failing file stands fourth in the list.
  const std::string missing = files[3];
  fs::remove(missing);
  cleanup::CleanResult res = run(files, cleanup::CleanOperation::remove);
  EXPECT_EQ(res.done_counter, 24);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_EQ(rep.statuses, (std::vector<std::string>{"正在删除重复文件，已删除 10个文件，共25，完成40%",
                                                    "正在删除重复文件，已删除 20个文件，共25，完成80%",
                                                    "已执行25 个重复文件 删除。成功：24 ；失败：1 。"}));
  ASSERT_EQ(rep.logs.size(), 25u);
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i] == missing)
      EXPECT_EQ(rep.logs[i], (LogEntry{"删除", "删除失败！", store::log_subject(missing, "文件不存在或无法访问")}));
    else EXPECT_EQ(rep.logs[i], (LogEntry{"删除", kDeleted, files[i]}));
  }

  for (int n : {9, 10, 30}) {
    SCOPED_TRACE(n);
    std::vector<std::string> more;
    for (int i = 0; i < n; ++i) more.push_back(add("n" + std::to_string(n) + "/f" + std::to_string(i), "other"));
    add("n" + std::to_string(n) + "/kept", "other");
    recount();
    rep = RecordingReporter{};
    run(more, cleanup::CleanOperation::remove);
    std::vector<std::string> progress(rep.statuses.begin(), rep.statuses.end() - 1);
    if (n == 9) {
      EXPECT_TRUE(progress.empty());
    }
    if (n == 10) {
      EXPECT_EQ(progress, (std::vector<std::string>{"正在删除重复文件，已删除 10个文件，共10，完成100%"}));
    }
    if (n == 30) {
      EXPECT_EQ(progress.front(), "正在删除重复文件，已删除 10个文件，共30，完成33%");
    }
  }
}

TEST_F(CleanRun, TwoFilesOfOneNameArchivedTheFirstMovesTheSecondFails) {
  const std::string purge = tmp.mkdir("archive");
  const std::string a = add("x/same.txt", "twin");
  const std::string b = add("y/same.txt", "twin");
  add("z/keep.txt", "twin");
  recount();
  cleanup::CleanResult res = run({b, a}, cleanup::CleanOperation::archive, purge);
  EXPECT_EQ(res.done_counter, 1);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_FALSE(fs::exists(b));
  EXPECT_TRUE(fs::exists(a));
  EXPECT_EQ(read_whole_file(purge + test_files::native("/same.txt")), "twin");
  EXPECT_FALSE(has_row(b));
  EXPECT_TRUE(has_row(a));
  EXPECT_EQ(rep.logs, (std::vector<LogEntry>{
                          {"归档", kArchived, b},
                          {"归档", "归档失败！", store::log_subject(a, "无法移入归档目录：同名文件或目录已存在")}}));
}

TEST_F(CleanRun, AnArchiveFolderThatWasDeletedFailsEveryFile) {
  const std::string purge = tmp.mkdir("archive");
  const std::string a = add("x/a", "pair"), b = add("y/b", "pair");
  recount();
  fs::remove(purge);
  cleanup::CleanResult res = run({a, b}, cleanup::CleanOperation::archive, purge);
  EXPECT_EQ(res.fail_counter, 2);
  EXPECT_TRUE(fs::exists(a) && fs::exists(b));
  EXPECT_EQ(dup_count(a), 2);
  EXPECT_EQ(dup_count(b), 2);
  EXPECT_FALSE(fs::exists(purge));  // nothing was created in its place
  // An archive "folder" that is a file fails the same way.
  std::ofstream(purge) << "not a folder";
  res = run({a}, cleanup::CleanOperation::archive, purge);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_TRUE(fs::exists(a));
}

// A second file system and permission bits: Linux only.
#ifndef _WIN32
TEST_F(CleanRun, ArchiveAcrossFileSystemsKeepsContentTimesAndPermissions) {
  ShmDir shm;
  if (shm.path.empty() || same_file_system(shm.path, tmp.path())) GTEST_SKIP() << "no second file system";
  const std::string a = add("x/photo.jpg", std::string(3 << 20, 'p'));  // more than one copy buffer
  const std::string b = add("y/photo.jpg", std::string(3 << 20, 'p'));
  chmod(a.c_str(), 0640);
  struct timespec t[2] = {{1111111111, 123456789}, {1222222222, 987654321}};
  utimensat(AT_FDCWD, a.c_str(), t, 0);
  db->execute("update target_file set modifytime = ? where filename = ?", {1222222222.987654321, a});
  recount();
  cleanup::CleanResult res = run({a}, cleanup::CleanOperation::archive, shm.path);
  ASSERT_EQ(res.done_counter, 1);
  const std::string target = shm.path + test_files::native("/photo.jpg");
  EXPECT_FALSE(fs::exists(a));
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);  // before reading it sets the access time
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1222222222);
  EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
  EXPECT_EQ(st.st_atim.tv_sec, 1111111111);
  EXPECT_EQ(read_whole_file(target), std::string(3 << 20, 'p'));
  EXPECT_FALSE(has_row(a));
  EXPECT_EQ(dup_count(b), 1);
}
#endif

TEST_F(CleanRun, TheArchiveFolderIsReadAtEveryMove) {
  const std::string first = tmp.mkdir("first"), second = tmp.mkdir("second");
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i) files.push_back(add("d/f" + std::to_string(10 + i), "many"));
  recount();
  std::optional<std::string> purge = first;
  // A new archive folder saved during the run, from one of its redraws.
  struct Rep : RecordingReporter {
    std::optional<std::string>* purge;
    std::string next;
    void status(const std::string& t) override {
      RecordingReporter::status(t);
      *purge = next;
    }
  } r;
  r.purge = &purge;
  r.next = second;
  cleanup::clean_files(*db, r, files, cleanup::CleanOperation::archive, purge);
  EXPECT_EQ(std::distance(fs::directory_iterator(first), {}), 10);
  EXPECT_EQ(std::distance(fs::directory_iterator(second), {}), 2);
}

// The database file removed (or replaced) under the run: no file is
// deleted or archived, since no removal could be recorded, and every file
// counts as failed. (The window refuses the run before it starts.)
// Windows does not let the open database file be removed (SQLite opens it
// without FILE_SHARE_DELETE): Linux only.
#ifndef _WIN32
TEST_F(CleanRun, DatabaseFileGoneRemovesNothing) {
  const std::string archive = tmp.mkdir("archive");
  std::vector<std::string> copies;
  for (int i = 0; i < 4; ++i) copies.push_back(add("d/f" + std::to_string(i), "same"));
  recount();
  for (const char* end : {"", "-wal", "-shm"}) fs::remove(db_file() + end);
  for (cleanup::CleanOperation op : {cleanup::CleanOperation::remove, cleanup::CleanOperation::archive}) {
    const std::string& type = cleanup::operation_word(op);
    SCOPED_TRACE(type);
    const cleanup::CleanResult res = run(copies, op, archive);
    EXPECT_EQ(0, res.done_counter);
    EXPECT_EQ(4, res.fail_counter);
    for (const std::string& f : copies) EXPECT_EQ("same", read_whole_file(f)) << f;
    EXPECT_TRUE(fs::is_empty(archive));
  }
}
#endif

TEST(CleanTexts, QuestionAndResultBoxes) {
  EXPECT_EQ(cleanup::clean_question_title(cleanup::CleanOperation::remove), "文件删除确认");
  EXPECT_EQ(cleanup::clean_question_text(cleanup::CleanOperation::remove, 25), "共删除25个文件，请确认。");
  EXPECT_EQ(cleanup::clean_question_text(cleanup::CleanOperation::archive, 1000), "共归档1,000个文件，请确认。");
  EXPECT_EQ(cleanup::clean_result_title(cleanup::CleanOperation::archive), "归档处理结果");
  EXPECT_EQ(cleanup::clean_result_text({24, 1}), "成功：24；失败：1。");
}

// Each operation and each refusal has its own word, as the log gives it.
TEST(CleanTexts, OperationWordsAndRefusalReasons) {
  EXPECT_EQ(cleanup::operation_word(cleanup::CleanOperation::remove), "删除");
  EXPECT_EQ(cleanup::operation_word(cleanup::CleanOperation::archive), "归档");
  using cleanup::Refusal;
  const std::pair<Refusal, const char*> reasons[] = {
      {Refusal::none, ""},
      {Refusal::db_locked, "数据库正被其他程序使用"},
      {Refusal::no_record, "数据库中没有该文件的记录"},
      {Refusal::unreachable, "文件不存在或无法访问"},
      {Refusal::changed, "文件自扫描后已改变"},
      {Refusal::no_partner, "没有可验证的其他副本"},
      {Refusal::content_differs, "与副本内容不同"},
      {Refusal::remove_failed, "无法删除"},
      {Refusal::no_archive_dir, "未设置归档目录"},
      {Refusal::same_file, "另一副本是同一文件"},
      {Refusal::move_refused, "无法移入归档目录"},
      {Refusal::db_step_failed, "数据库更新失败"},
      {Refusal::own_file, "是本程序自己的数据文件"},
  };
  for (const auto& [why, text] : reasons) EXPECT_EQ(cleanup::refusal_text(why), text) << static_cast<int>(why);
}

}  // namespace
