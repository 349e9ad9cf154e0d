// Stages 1 and 2 of a scan on real folder trees: the life of a row under a
// rescan, the progress boundaries, links, awkward names, unreadable and
// vanishing entries, deep trees.
#include <sqlite3.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <fstream>

#include "scan/hash.h"
#include "scan/scan_dir.h"
#include "store/format.h"
#include "store/pathlevel.h"
#include "store/subtree.h"
#include "tests/scan/scan_fixture.h"
#include "tests/support/test_files.h"
#ifndef _WIN32
#include "tests/support/permissions.h"
#endif

namespace {

void set_mtime(const std::string& path, time_t sec, long nsec = 0) {
  ASSERT_TRUE(test_files::set_mtime(path, sec, nsec)) << path;
}

std::vector<std::string> with(const std::vector<std::string>& all, const std::string& part) {
  std::vector<std::string> out;
  for (auto& s : all)
    if (s.find(part) != std::string::npos) out.push_back(s);
  return out;
}

[[maybe_unused]] std::vector<LogEntry> sorted(std::vector<LogEntry> v) {  // for the link test
  std::sort(v.begin(), v.end(),
            [](auto& a, auto& b) { return std::tie(a.operation, a.path) < std::tie(b.operation, b.path); });
  return v;
}

using ScanDir = ScanTest;

TEST_F(ScanDir, RescanAddsResetsStampsAndDeletesRowsAsTheirFilesChanged) {
  struct Case {
    std::string name, before, after;
    long nsec;
    int mtime_shift;
  };
  // Times: whole seconds, which the database stores as integers, and
  // fractions, which it stores as reals; both must compare equal to what a
  // second stat reads.
  const std::vector<Case> cases = {
      {"same", "aaaa", "aaaa", 0, 0},         {"same_frac", "aaaa", "aaaa", 250000000, 0},
      {"size_only", "bbbb", "bbbbb", 0, 0},   {"time_only", "cccc", "cccc", 500000000, 7},
      {"content_only", "dddd", "DDDD", 0, 0}, {"gone", "eeee", "", 0, 0},
  };
  for (auto& c : cases) {
    tmp.write("data/sub/" + c.name, c.before);
    set_mtime(data + test_files::native("sub/") + c.name, 1000000000, c.nsec);
  }
  put_row("/elsewhere/outside", 5, store::Value(std::string("keep")), store::kNoValue, "1999-01-01 00:00:00");

  scan::record_folder(*db, rep, data);
  scan::hash_folder(*db, rep, data);
  const std::string first_tag = row(data + test_files::native("sub/same"))->scan_tag;
  std::map<std::string, std::string> first_digest;
  for (auto& c : cases) first_digest[c.name] = digest(data + test_files::native("sub/") + c.name);

  for (auto& c : cases) {
    std::string p = data + test_files::native("sub/") + c.name;
    if (c.name == "gone") {
      test_files::remove_path(p);
      continue;
    }
    tmp.write("data/sub/" + c.name, c.after);
    set_mtime(p, 1000000000 + c.mtime_shift, c.nsec);
  }
  tmp.write("data/sub/new", "new");
  scan::record_folder(*db, rep, data);

  EXPECT_TRUE(rep.logs.empty());
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = row(data + test_files::native("sub/") + c.name);
    if (c.name == "gone") {
      EXPECT_FALSE(r);
      continue;
    }
    ASSERT_TRUE(r);
    EXPECT_NE(first_tag, r->scan_tag);
    EXPECT_EQ(static_cast<int64_t>(c.after.size()), r->filesize);
    const bool changed = c.before.size() != c.after.size() || c.mtime_shift != 0;
    if (changed) EXPECT_TRUE(store::is_null(r->hashchecksum));
    else EXPECT_EQ(first_digest[c.name], store::as_text(r->hashchecksum));  // same time and size: old digest kept
  }
  auto fresh = row(data + test_files::native("sub/new"));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(data + test_files::native("sub/"), fresh->pathname);
  EXPECT_TRUE(store::is_null(fresh->hashchecksum));
  EXPECT_TRUE(store::is_null(fresh->dup_count));
  store::PathLevel pl = store::path_level(data + test_files::native("sub/"));
  EXPECT_EQ(pl.l1 ? store::Value(*pl.l1) : store::kNoValue, fresh->l1);
  EXPECT_EQ(pl.l4 ? store::Value(*pl.l4) : store::kNoValue, fresh->l4);
  EXPECT_EQ(1000000000.25, std::get<double>(row(data + test_files::native("sub/same_frac"))->modifytime));

  auto outside = row("/elsewhere/outside");
  ASSERT_TRUE(outside);
  EXPECT_EQ("1999-01-01 00:00:00", outside->scan_tag);
  EXPECT_EQ("keep", store::as_text(outside->hashchecksum));
}

TEST_F(ScanDir, RescanWithinTheSameSecondStillDropsTheRowOfADeletedFile) {
  tmp.write("data/a", "1");
  tmp.write("data/b", "2");
  scan::record_folder(*db, rep, data);
  test_files::remove_path(data + "b");
  scan::record_folder(*db, rep, data);  // the clock has not moved on
  EXPECT_TRUE(row(data + "a"));
  EXPECT_FALSE(row(data + "b"));
  EXPECT_EQ(0, waits);  // the next second's text, without waiting
  EXPECT_EQ(clock_text(1), row(data + "a")->scan_tag);
}

TEST_F(ScanDir, ProgressTextsComeAtEveryThousandthPathAndNotBefore) {
  struct Case {
    int files;
    std::vector<std::string> walk, record;
  };
  const std::string w1000 = "1/4 扫描目录，已扫描 1,000个文件 ...";
  const std::vector<Case> cases = {
      {0, {"1/4 扫描目录，已扫描 0个文件 ..."}, {}},  // one empty sub-folder: 0 is a multiple of 1000
      {999, {}, {}},
      // At the 1000th file, and again after the sub-folder entry that held it.
      {1000, {w1000, w1000}, {"2/4 核对新增或变更， 已核查 1,000个文件，共1,000，完成100% ..."}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.files);
    std::string top = tmp.mkdir("case" + std::to_string(c.files)) + platform::kPathSeparator;
    tmp.mkdir("case" + std::to_string(c.files) + "/a");
    for (int i = 0; i < c.files; ++i) std::ofstream(top + test_files::native("a/f") + std::to_string(i)) << i;
    rep.statuses.clear();
    scan::record_folder(*db, rep, top);
    const std::string prefix = "扫描 " + top + " -> ";
    EXPECT_EQ(prefix, scan::scan_status_prefix(top));
    std::vector<std::string> walk, record;
    for (auto& s : with(rep.statuses, "1/4")) walk.push_back(s.substr(prefix.size()));
    for (auto& s : with(rep.statuses, "2/4")) record.push_back(s.substr(prefix.size()));
    EXPECT_EQ(c.walk, walk);
    EXPECT_EQ(c.record, record);
    EXPECT_EQ(rep.statuses.size(), walk.size() + record.size());
    EXPECT_FALSE(db->in_transaction());
  }
}

TEST_F(ScanDir, EmptyFolderRemovesEveryRowUnderIt) {
  put_row(data + "old", 1, store::kNoValue);
  put_row(data + test_files::native("deep/er/old"), 1, store::kNoValue);
  put_row(tmp / "sibling", 1, store::kNoValue);
  scan::record_folder(*db, rep, data);
  EXPECT_TRUE(rep.statuses.empty());
  EXPECT_EQ(1, count_rows());
  EXPECT_TRUE(row(tmp / "sibling"));
}

// Windows links are reparse points, which Wine does not make.
#ifndef _WIN32
TEST_F(ScanDir, LinksAreRecordedUnderTheirTargetsAndNeverEntered) {
  std::string outside = tmp.mkdir("outside") + platform::kPathSeparator;
  tmp.write("outside/o.txt", "o");
  tmp.write("data/real.txt", "r");
  tmp.write("data/sub/s.txt", "s");
  symlink((data + "real.txt").c_str(), (data + "link_same").c_str());
  symlink((outside + "o.txt").c_str(), (data + "link_out").c_str());
  symlink((data + "sub").c_str(), (data + "link_dir_in").c_str());
  symlink((tmp / "outside").c_str(), (data + "link_dir_out").c_str());
  symlink("nope", (data + "dangling").c_str());
  symlink("loop2", (data + "loop1").c_str());
  symlink("loop1", (data + "loop2").c_str());
  symlink("..", (data + test_files::native("sub/up")).c_str());  // back to the scanned folder

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    rep.logs.clear();
    scan::record_folder(*db, rep, data);
    scan::hash_folder(*db, rep, data);

    EXPECT_FALSE(row(data + "link_same"));
    EXPECT_EQ(64u * 2, digest(data + "real.txt").size());
    // A link to a file outside: the target's row, outside the scanned
    // subtree, so stage 3 leaves it without a digest.
    auto o = row(outside + "o.txt");
    ASSERT_TRUE(o);
    EXPECT_EQ(outside, o->pathname);
    EXPECT_TRUE(store::is_null(o->hashchecksum));
    // Links to folders: one row for the folder itself, in its parent's key.
    auto in = row(data + "sub");
    ASSERT_TRUE(in);
    EXPECT_EQ(data, in->pathname);
    EXPECT_EQ("error", store::as_text(in->hashchecksum));
    auto out = row(tmp / "outside");
    ASSERT_TRUE(out);
    EXPECT_TRUE(store::is_null(out->hashchecksum));
    auto self = row(tmp / "data");
    ASSERT_TRUE(self);
    EXPECT_EQ(tmp.path() + test_files::native("/"), self->pathname);
    EXPECT_TRUE(row(data + test_files::native("sub/s.txt")));

    std::vector<LogEntry> logs = sorted(rep.logs);
    ASSERT_EQ(4u, logs.size());
    for (int i : {0, 1}) {
      EXPECT_EQ("文件信息读取", logs[i].operation);
      EXPECT_EQ(0u, logs[i].path.rfind(data + "loop", 0)) << logs[i].path;
    }
    EXPECT_EQ((LogEntry{"文件信息读取", "失败", store::log_subject(data + "nope", "文件或目录不存在")}), logs[2]);
    EXPECT_EQ((LogEntry{"生成校验码", "失败", store::log_subject(data + "sub", "不是普通文件")}), logs[3]);
  }
  EXPECT_EQ(6, count_rows());
}
#endif

TEST_F(ScanDir, AwkwardNamesAreRecordedAsTheyAre) {
  // Names are bytes: one that is not UTF-8 is a file like any other.
  std::vector<std::string> names = {"a b.txt",
                                    "[x].txt",
                                    "$HOME.txt",
                                    "{y}.txt",
                                    "100%.txt",
                                    "_u_.txt",
                                    "中文.txt",
                                    "😀.txt",
                                    "-dash",
                                    ".hidden",
                                    "[exec rm -rf x]/{$HOME} [1]"};
#ifndef _WIN32
  // Windows refuses quotes in names and reads a backslash as a separator;
  // its names are UTF-16, so there are no stray bytes either.
  names.insert(names.end(), {"q\"uote'.txt", "back\\slash", "bad\xff\xfe.txt"});
#endif
  for (auto& n : names) tmp.write("data/" + n, n);
  scan::record_folder(*db, rep, data);
  for (auto& n : names) EXPECT_TRUE(row(data + test_files::native(n))) << n;
  EXPECT_EQ(static_cast<int64_t>(names.size()), count_rows());
  EXPECT_TRUE(rep.logs.empty());
}

TEST_F(ScanDir, SubtreeOfAScanIsALiteralPrefix) {
  // "_" and "%" are wildcards of LIKE; a neighbour they would match keeps
  // its rows.
  for (std::string wild : {"x_", "x%"}) {
    SCOPED_TRACE(wild);
    tmp.mkdir("data/" + wild);
    put_row(data + test_files::native("xy/f"), 1, store::kNoValue);
    put_row(data + wild + test_files::native("/gone"), 1, store::kNoValue);
    scan::record_folder(*db, rep, data + wild + test_files::native("/"));
    EXPECT_TRUE(row(data + test_files::native("xy/f")));
    EXPECT_FALSE(row(data + wild + test_files::native("/gone")));
    db->execute("delete from target_file");
    db->commit();
  }
}

// Permission bits that even root must obey: Linux only.
#ifndef _WIN32
TEST_F(ScanDir, UnreadableFolderIsLoggedAndItsOldRowsGo) {
  PermissionsEnforced guard;
  if (!permissions_are_enforced()) GTEST_SKIP() << "permissions are not enforced here";
  tmp.write("data/locked/f", "x");
  tmp.write("data/ok/g", "y");
  scan::record_folder(*db, rep, data);
  ASSERT_TRUE(row(data + test_files::native("locked/f")));
  chmod((data + "locked").c_str(), 0);
  scan::record_folder(*db, rep, data);
  chmod((data + "locked").c_str(), 0700);
  EXPECT_EQ(std::vector<LogEntry>({{"扫描目录", "失败", store::log_subject(data + "locked", "没有权限")}}), rep.logs);
  EXPECT_FALSE(row(data + test_files::native("locked/f")));
  EXPECT_TRUE(row(data + test_files::native("ok/g")));
}
#endif

TEST_F(ScanDir, MissingScannedFolderFailsTheScan) {
  EXPECT_THROW(scan::record_folder(*db, rep, tmp / "missing/"), std::exception);
}

// The database file moved away under the scan: every write is refused, and
// the scan fails once rather than logging each of its paths as failed.
// Windows does not let the open database file be moved (SQLite opens it
// without FILE_SHARE_DELETE): Linux only.
#ifndef _WIN32
TEST_F(ScanDir, DatabaseFileMovedAwayFailsTheScanOnce) {
  for (int i = 0; i < 50; ++i) tmp.write("data/f" + std::to_string(i), "x");
  ASSERT_TRUE(test_files::rename_path(db_file(), db_file() + ".moved"));
  try {
    scan::record_folder(*db, rep, data);
    ADD_FAILURE() << "the scan reported success";
  } catch (const store::DbError& e) {
    EXPECT_EQ(SQLITE_READONLY_DBMOVED, e.code());
  }
  EXPECT_TRUE(rep.logs.empty());
}
#endif

TEST_F(ScanDir, FileDeletedBetweenWalkAndRecordIsLoggedAndItsRowDeleted) {
  // The walk reports at its 1000th path; the file goes right then.
  for (int i = 0; i < 1000; ++i) tmp.write("data/a/f" + std::to_string(i), "x");
  scan::record_folder(*db, rep, data);
  ASSERT_TRUE(row(data + test_files::native("a/f7")));
  struct Deleting : RecordingReporter {
    std::string victim;
    void status(const std::string& t) override {
      if (!victim.empty()) test_files::remove_path(victim);
      RecordingReporter::status(t);
    }
  } deleting;
  deleting.victim = data + test_files::native("a/f7");
  scan::record_folder(*db, deleting, data);
  EXPECT_EQ(std::vector<LogEntry>(
                {{"文件信息读取", "失败", store::log_subject(data + test_files::native("a/f7"), "文件或目录不存在")}}),
            deleting.logs);
  EXPECT_FALSE(row(data + test_files::native("a/f7")));
  EXPECT_EQ(999, count_rows());
}

TEST_F(ScanDir, FiveHundredLevelsDeep) {
  std::string rel = "data";
  for (int i = 0; i < 500; ++i) rel += "/d";
  tmp.write(rel + test_files::native("/bottom"), "b");
  scan::record_folder(*db, rep, data);
  std::string bottom = tmp / (rel + test_files::native("/bottom"));
  auto r = row(bottom);
  ASSERT_TRUE(r);
  EXPECT_EQ(tmp / (rel + test_files::native("/")), r->pathname);
  EXPECT_TRUE(rep.logs.empty());
}

}  // namespace

// The model comparison's tree holds links and a name that is not UTF-8:
// Linux only.
#ifndef _WIN32
// Records texts and log entries in one sequence, and with each text what the
// database holds at that point (the scan commits right after each text).
struct SequenceReporter : store::Reporter {
  store::Db* db = nullptr;
  std::string tag;
  std::vector<std::string> events;
  void status(const std::string& text) override {
    const store::Row r = db->query_one("select count(*), total(filesize) from target_file where scan_tag = ?", {tag});
    events.push_back("status " + text + " | " + std::to_string(store::as_int(r[0])) + " " +
                     std::to_string(as_real(r[1])));
  }
  void log(const std::string& operation, const std::string& result, const std::string& path) override {
    events.push_back("log " + operation + " " + result + " " + path);
  }
  static double as_real(const store::Value& v) { return std::holds_alternative<double>(v) ? std::get<double>(v) : 0; }
};

// Stage 2 as the plain model of the file records: per walked path, in walk
// order, one lookup and one insert or update, a text and a commit every
// 1000 paths, then the deletion of the rows not stamped.
void record_one_by_one(store::Db& db, store::Reporter& rep, const std::vector<std::string>& files,
                       const std::string& tag, const std::string& folder) {
  const auto total = static_cast<int64_t>(files.size());
  int64_t i = 1;
  for (const std::string& f : files) {
    try {
      struct stat st {};
      if (stat(f.c_str(), &st) != 0) throw std::system_error(errno, std::generic_category(), "stat");
      const double mtime = static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
      const int64_t size = st.st_size;
      const store::Row r = db.query_one("select modifytime, filesize from target_file where filename = ?", {f});
      if (r.empty()) {
        const std::string key = platform::dir_name(f) + "/";
        const store::PathLevel lv = store::path_level(key);
        auto opt = [](const std::optional<std::string>& s) { return s ? store::Value(*s) : store::kNoValue; };
        db.execute(
            "insert into target_file (filename, modifytime, filesize, pathname, pathnamel1, pathnamel2, pathnamel3, "
            "pathnamel4, scan_tag) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {f, mtime, size, key, opt(lv.l1), opt(lv.l2), opt(lv.l3), opt(lv.l4), tag});
      } else {
        const double stored = std::holds_alternative<double>(r[0])    ? std::get<double>(r[0])
                              : std::holds_alternative<int64_t>(r[0]) ? static_cast<double>(std::get<int64_t>(r[0]))
                                                                      : std::nan("");
        if (stored != mtime || !store::is_int(r[1]) || store::as_int(r[1]) != size)
          db.execute(
              "update target_file set modifytime = ?, filesize = ?, hashchecksum=NULL, scan_tag = ? where filename = ?",
              {mtime, size, tag, f});
        else db.execute("update target_file set scan_tag = ? where filename = ?", {tag, f});
      }
    } catch (const std::exception& err) {
      rep.log("文件信息读取", "失败", store::log_subject(platform::escape_invalid_utf8(f), store::failure_reason(err)));
    }
    if (i % 1000 == 0) {
      rep.status(scan::scan_status_prefix(folder) + "2/4 核对新增或变更， 已核查 " +
                 store::with_thousands_separators(store::Value(i)) + "个文件，共" +
                 store::with_thousands_separators(store::Value(total)) + "，完成" + std::to_string(i * 100 / total) +
                 "% ...");
      db.commit();
    }
    ++i;
  }
  db.commit();
  store::Row params = store::subtree_params(folder);
  params.emplace_back(tag);
  db.execute("delete from target_file where " + store::subtree_sql("pathname") + " and scan_tag is not ?", params);
  db.commit();
}

store::Rows dump(store::Db& db) {
  return db.query(
      "select rowid, filename, pathname, pathnamel1, pathnamel2, pathnamel3, pathnamel4, hashchecksum, modifytime, "
      "typeof(modifytime), filesize, typeof(filesize), dup_count, scan_tag from target_file order by rowid");
}

TEST_F(ScanDir, RescanOfAMixedTreeEndsAsRecordingEachPathInTurnWould) {
  // 2,600 paths: three batches, the last one partial. Paths repeat through
  // links, within a batch and across batches.
  for (int d = 0; d < 13; ++d)
    for (int f = 0; f < 195; ++f)
      tmp.write("data/d" + std::to_string(d) + "/f" + std::to_string(f), std::string(f % 7, 'x'));
  scan::record_folder(*db, rep, data);
  scan::hash_folder(*db, rep, data);
  // Stored values of other kinds than a scan writes: text and absent times,
  // a fractional size; a row outside the folder; one whose file will go.
  db->execute("update target_file set modifytime = 'soon' where filename = ?", {data + test_files::native("d1/f1")});
  db->execute("update target_file set modifytime = NULL where filename = ?", {data + test_files::native("d1/f2")});
  db->execute("update target_file set filesize = 1.5 where filename = ?", {data + test_files::native("d1/f3")});
  put_row("/elsewhere/kept", 3, store::Value(std::string("h")));
  // Changed, grown, removed, new files; failures; repeated paths.
  for (int f = 10; f < 60; ++f) set_mtime(data + test_files::native("d2/f") + std::to_string(f), 1234567890, 5);
  for (int f = 0; f < 40; ++f) tmp.write("data/d3/f" + std::to_string(f), "grown content");
  for (int f = 0; f < 30; ++f) unlink((data + test_files::native("d4/f") + std::to_string(f)).c_str());
  for (int f = 0; f < 100; ++f) tmp.write("data/new/n" + std::to_string(f), "n");
  tmp.write("data/new/bad\xff.txt", "b");
  symlink("nowhere", (data + test_files::native("d5/dangling")).c_str());
  for (int f = 0; f < 5; ++f)
    symlink((data + test_files::native("d6/f") + std::to_string(f)).c_str(),
            (data + test_files::native("d6/link") + std::to_string(f)).c_str());
  symlink((data + test_files::native("d0/f0")).c_str(), (data + test_files::native("d12/link_far")).c_str());
  symlink((data + test_files::native("new/n0")).c_str(), (data + test_files::native("new/link_new")).c_str());
  db->commit();

  // The same database twice: once for the scan, once for the model.
  const std::string model_file = tmp / "model.db";
  db->execute("VACUUM INTO ?", {model_file});
  store::Db model(model_file);
  const std::string tag = clock_text(1);  // the scan's next free second (the first scan took this one)

  RecordingReporter walk_rep;
  const std::vector<std::string> files = scan::walk_folder(walk_rep, data, scan::scan_status_prefix(data));
  ASSERT_GT(files.size(), 2000u);
  SequenceReporter model_rep;
  model_rep.db = &model;
  model_rep.tag = tag;
  record_one_by_one(model, model_rep, files, tag, data);

  SequenceReporter scan_rep;
  scan_rep.db = db.get();
  scan_rep.tag = tag;
  scan::record_folder(*db, scan_rep, data);

  std::vector<std::string> recorded;  // the walk's own texts aside
  for (auto& e : scan_rep.events)
    if (e.find("1/4 扫描目录") == std::string::npos) recorded.push_back(e);
  EXPECT_EQ(model_rep.events, recorded);
  EXPECT_EQ(3u, model_rep.events.size());  // two texts, the dangling link
  const store::Rows expected = dump(model), got = dump(*db);
  ASSERT_EQ(expected.size(), got.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], got[i]) << store::as_text(expected[i][1]);
  EXPECT_EQ(tag, row(data + test_files::native("d6/f0"))->scan_tag);
  EXPECT_TRUE(store::is_null(row(data + test_files::native("d1/f1"))->hashchecksum));  // a text time counts as changed
  EXPECT_FALSE(store::is_null(row(data + test_files::native("d0/f0"))->hashchecksum));
}
#endif
