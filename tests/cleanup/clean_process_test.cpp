// Delete and archive run: the per-file unit on real files and a real
// database, counts, cache drop, log order, progress texts, stale rows.
#include "tests/support/shm_dir.h"
#include "cleanup/clean_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cleanup/file_list_query.h"
#include "store/format.h"
#include "tests/cleanup/page3_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kDeleted = "\xEF\xB8\x8F" "已删除";
const std::string kArchived = "\xEF\xB8\x8F" "已归档";

bool same_file_system(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

class CleanRun : public Page3DbTest {
 protected:
  CleanResult run(const std::vector<std::string>& files, const std::string& type,
                  const std::optional<std::string>& purge = std::nullopt) {
    return Fn_Clean_File_Run(*db, rep, files, type, purge);
  }
};

TEST_F(CleanRun, DeletingOneCopyOfAPairRewritesTheCountAndDropsBothFoldersWithAncestors) {
  const std::string a = add("p/q/a.txt", "same content");
  const std::string b = add("r/b.txt", "same content");
  recount();
  const std::vector<std::string> dropped = {"/", root, root + "p/", root + "p/q/", root + "r/"};
  for (auto& k : dropped) cache(k);
  cache(root + "other/");
  cache(root + "p/q/deeper/");

  CleanResult res = run({a}, Clean_Type_Delete);
  EXPECT_EQ(res.done_counter, 1);
  EXPECT_EQ(res.fail_counter, 0);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(has_row(a));
  EXPECT_EQ(dup_count(b), 1);
  for (auto& k : dropped) EXPECT_FALSE(cached(k)) << k;
  EXPECT_TRUE(cached(root + "other/"));
  EXPECT_TRUE(cached(root + "p/q/deeper/"));  // below, not an ancestor
  EXPECT_FALSE(db->in_transaction());
  EXPECT_EQ(rep.logs, (std::vector<LogEntry>{{"删除", kDeleted, a}}));
  EXPECT_EQ(rep.statuses, (std::vector<std::string>{"已执行1 个重复文件 删除。成功：1 ；失败：0 。"}));
  // The last copy is no duplicate any more: the rebuilt list leaves it out.
  EXPECT_TRUE(file_list_query(*db, root, "", 0).empty());
}

// Every copy selected: each deletion rewrites the others' count, and the
// last copy stays, refused like a stale file, also in a later run.
TEST_F(CleanRun, DeletingEveryCopyCountsDownAndKeepsTheLast) {
  std::vector<std::string> copies;
  for (int i = 0; i < 4; ++i) copies.push_back(add("c" + std::to_string(i) + "/f", "four times"));
  recount();
  CleanResult res = run(copies, Clean_Type_Delete);
  EXPECT_EQ(res.done_counter, 3);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_EQ(rep.logs.front(), (LogEntry{"删除", "删除失败！", log_subject(copies[3], "没有可验证的其他副本")}));
  EXPECT_TRUE(fs::exists(copies[3]));
  EXPECT_EQ(dup_count(copies[3]), 1);
  res = run({copies[3]}, Clean_Type_Delete);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_EQ(read_whole_file(copies[3]), "four times");
  EXPECT_EQ(as_int(db->query_one("select count(*) from target_file")[0]), 1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(fs::exists(copies[i]));
}

TEST_F(CleanRun, AFileGoneFromDiskFailsKeepsItsRowAndDropsNoCache) {
  const std::string a = add("x/a", "pair");
  const std::string b = add("y/b", "pair");
  recount();
  cache(root + "x/");
  cache(root + "y/");
  fs::remove(a);
  CleanResult res = run({a}, Clean_Type_Delete);
  EXPECT_EQ(res.done_counter, 0);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_TRUE(has_row(a));
  EXPECT_EQ(dup_count(b), 2);
  EXPECT_TRUE(cached(root + "x/"));
  EXPECT_TRUE(cached(root + "y/"));
  EXPECT_EQ(rep.logs, (std::vector<LogEntry>{{"删除", "删除失败！", log_subject(a, "文件不存在或无法访问")}}));
}

// The list can be older than the disk: a file changed since its scan is not
// the copy it was, and a file whose row is gone is not known any more.
TEST_F(CleanRun, NothingIsDeletedOrMovedWhenTheFileNoLongerMatchesItsRow) {
  struct Case {
    const char* what;
    void (*change)(Db&, const std::string& path);
  };
  const Case cases[] = {
      {"same size, new time",
       [](Db&, const std::string& p) {
         std::ofstream(p, std::ios::binary) << "PAIR";  // same length, other content
         struct timespec t[2] = {{0, UTIME_OMIT}, {1234567890, 5}};
         utimensat(AT_FDCWD, p.c_str(), t, 0);
       }},
      {"new size", [](Db&, const std::string& p) { std::ofstream(p, std::ios::app) << " and more"; }},
      {"row gone", [](Db& d, const std::string& p) { d.execute("delete from target_file where filename = ?", {p}); }},
      {"now a link",
       [](Db&, const std::string& p) {
         std::string kept = p + ".kept";
         fs::rename(p, kept);
         fs::create_symlink(kept, p);
       }},
  };
  ShmDir archive;
  const std::string purge = tmp.mkdir("archive");
  int n = 0;
  for (const Case& c : cases) {
    for (const std::string& type : {Clean_Type_Delete, Clean_Type_Archive}) {
      SCOPED_TRACE(std::string(c.what) + " " + type);
      const std::string dir = "s" + std::to_string(n++) + "/";
      const std::string a = add(dir + "a", "pair");
      add(dir + "b", "pair");
      recount();
      c.change(*db, a);
      const std::string before = read_whole_file(a);
      rep = RecordingReporter{};
      CleanResult res = run({a}, type, purge);
      EXPECT_EQ(res.done_counter, 0);
      EXPECT_EQ(res.fail_counter, 1);
      EXPECT_TRUE(fs::exists(fs::symlink_status(a)));
      EXPECT_EQ(read_whole_file(a), before);
      EXPECT_FALSE(fs::exists(purge + "/a"));
      ASSERT_EQ(rep.logs.size(), 1u);
      EXPECT_EQ(rep.logs[0].result, type + "失败！");
      fs::remove(purge + "/a");
    }
  }
}

TEST_F(CleanRun, ADatabaseStepFailingAfterTheDiskStepCountsAsAFailureOnly) {
  const std::string a = add("x/a", "pair");
  add("y/b", "pair");
  recount();
  db->execute("create trigger refuse before delete on target_file begin select raise(abort, 'refused'); end");
  CleanResult res = run({a}, Clean_Type_Delete);
  EXPECT_FALSE(fs::exists(a));  // the disk step had been done
  EXPECT_EQ(res.done_counter, 0);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_EQ(rep.logs, (std::vector<LogEntry>{{"删除", "删除失败！", log_subject(a, "数据库更新失败")}}));
  EXPECT_EQ(rep.statuses.back(), "已执行1 个重复文件 删除。成功：0 ；失败：1 。");
}

TEST_F(CleanRun, ProgressEveryTenthFileAndFailuresFirstInTheLog) {
  std::vector<std::string> files;
  for (int i = 0; i < 25; ++i) files.push_back(add("d/f" + std::to_string(100 + i), "same"));
  add("kept/f", "same");  // the copy that stays
  recount();
  // The failing file sorts after all the others by path.
  const std::string missing = files[3];
  fs::remove(missing);
  std::swap(files[3], files[24]);
  CleanResult res = run(files, Clean_Type_Delete);
  EXPECT_EQ(res.done_counter, 24);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_EQ(rep.statuses, (std::vector<std::string>{"正在删除重复文件，已删除 10个文件，共25，完成40%",
                                                    "正在删除重复文件，已删除 20个文件，共25，完成80%",
                                                    "已执行25 个重复文件 删除。成功：24 ；失败：1 。"}));
  ASSERT_EQ(rep.logs.size(), 25u);
  EXPECT_EQ(rep.logs[0], (LogEntry{"删除", "删除失败！", log_subject(missing, "文件不存在或无法访问")}));
  std::vector<std::string> successes;
  for (size_t i = 1; i < rep.logs.size(); ++i) {
    EXPECT_EQ(rep.logs[i].result, kDeleted);
    successes.push_back(rep.logs[i].path);
  }
  EXPECT_TRUE(std::is_sorted(successes.begin(), successes.end()));
  EXPECT_EQ(res.fail_counter + res.done_counter, 25);

  for (int n : {9, 10, 30}) {
    SCOPED_TRACE(n);
    std::vector<std::string> more;
    for (int i = 0; i < n; ++i) more.push_back(add("n" + std::to_string(n) + "/f" + std::to_string(i), "other"));
    add("n" + std::to_string(n) + "/kept", "other");
    recount();
    rep = RecordingReporter{};
    run(more, Clean_Type_Delete);
    std::vector<std::string> progress(rep.statuses.begin(), rep.statuses.end() - 1);
    if (n == 9) { EXPECT_TRUE(progress.empty()); }
    if (n == 10) { EXPECT_EQ(progress, (std::vector<std::string>{"正在删除重复文件，已删除 10个文件，共10，完成100%"})); }
    if (n == 30) { EXPECT_EQ(progress.front(), "正在删除重复文件，已删除 10个文件，共30，完成33%"); }
  }
}

TEST_F(CleanRun, TwoFilesOfOneNameArchivedTheFirstMovesTheSecondFails) {
  const std::string purge = tmp.mkdir("archive");
  const std::string a = add("x/same.txt", "twin");
  const std::string b = add("y/same.txt", "twin");
  add("z/keep.txt", "twin");
  recount();
  CleanResult res = run({b, a}, Clean_Type_Archive, purge);
  EXPECT_EQ(res.done_counter, 1);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_FALSE(fs::exists(b));
  EXPECT_TRUE(fs::exists(a));
  EXPECT_EQ(read_whole_file(purge + "/same.txt"), "twin");
  EXPECT_FALSE(has_row(b));
  EXPECT_TRUE(has_row(a));
  EXPECT_EQ(rep.logs, (std::vector<LogEntry>{{"归档", "归档失败！", log_subject(a, "无法移入归档目录")}, {"归档", kArchived, b}}));
}

TEST_F(CleanRun, AnArchiveFolderThatWasDeletedFailsEveryFile) {
  const std::string purge = tmp.mkdir("archive");
  const std::string a = add("x/a", "pair"), b = add("y/b", "pair");
  recount();
  fs::remove(purge);
  CleanResult res = run({a, b}, Clean_Type_Archive, purge);
  EXPECT_EQ(res.fail_counter, 2);
  EXPECT_TRUE(fs::exists(a) && fs::exists(b));
  EXPECT_EQ(dup_count(a), 2);
  EXPECT_EQ(dup_count(b), 2);
  EXPECT_FALSE(fs::exists(purge));  // nothing was created in its place
  // An archive "folder" that is a file fails the same way.
  std::ofstream(purge) << "not a folder";
  res = run({a}, Clean_Type_Archive, purge);
  EXPECT_EQ(res.fail_counter, 1);
  EXPECT_TRUE(fs::exists(a));
}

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
  CleanResult res = run({a}, Clean_Type_Archive, shm.path);
  ASSERT_EQ(res.done_counter, 1);
  const std::string target = shm.path + "/photo.jpg";
  EXPECT_FALSE(fs::exists(a));
  struct stat st{};
  ASSERT_EQ(stat(target.c_str(), &st), 0);  // before reading it sets the access time
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1222222222);
  EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
  EXPECT_EQ(st.st_atim.tv_sec, 1111111111);
  EXPECT_EQ(read_whole_file(target), std::string(3 << 20, 'p'));
  EXPECT_FALSE(has_row(a));
  EXPECT_EQ(dup_count(b), 1);
}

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
  Fn_Clean_File_Run(*db, r, files, Clean_Type_Archive, purge);
  EXPECT_EQ(std::distance(fs::directory_iterator(first), {}), 10);
  EXPECT_EQ(std::distance(fs::directory_iterator(second), {}), 2);
}

// The database file removed (or replaced) under the run: no file is
// deleted or archived, since no removal could be recorded, and every file
// counts as failed. (The window refuses the run before it starts.)
TEST_F(CleanRun, DatabaseFileGoneRemovesNothing) {
  const std::string archive = tmp.mkdir("archive");
  std::vector<std::string> copies;
  for (int i = 0; i < 4; ++i) copies.push_back(add("d/f" + std::to_string(i), "same"));
  recount();
  for (const char* end : {"", "-wal", "-shm"}) fs::remove(db_file() + end);
  for (const std::string& type : {Clean_Type_Delete, Clean_Type_Archive}) {
    SCOPED_TRACE(type);
    const CleanResult res = run(copies, type, archive);
    EXPECT_EQ(0, res.done_counter);
    EXPECT_EQ(4, res.fail_counter);
    for (const std::string& f : copies) EXPECT_EQ("same", read_whole_file(f)) << f;
    EXPECT_TRUE(fs::is_empty(archive));
  }
}

TEST(CleanTexts, QuestionAndResultBoxes) {
  EXPECT_EQ(clean_question_title("删除"), "文件删除确认");
  EXPECT_EQ(clean_question_text("删除", 25), "共删除25个文件，请确认。");
  EXPECT_EQ(clean_question_text("归档", 1000), "共归档1,000个文件，请确认。");
  EXPECT_EQ(clean_result_title("归档"), "归档处理结果");
  EXPECT_EQ(clean_result_text({24, 1}), "成功：24；失败：1。");
}

}  // namespace
