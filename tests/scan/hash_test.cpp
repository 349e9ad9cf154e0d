// File digests: the SHA-512 of one file across chunk boundaries, files that
// cannot be read, and stage 3 over a folder's rows with its texts.
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <chrono>
#include <thread>

#include "scan/file_digest.h"
#include "scan/hash.h"
#include "scan/scan_run.h"
#include "store/format.h"
#include "store/subtree.h"
#include "scan/scan_dir.h"
#include "store/units.h"
#include "tests/scan/scan_fixture.h"
#include "tests/support/test_files.h"
#ifndef _WIN32
#include "tests/support/permissions.h"
#endif

namespace {

// The digest by OpenSSL's one-shot call, as the reference for the chunked one.
std::string one_shot_sha512(const std::string& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), md, &len, EVP_sha512(), nullptr);
  std::string hex;
  char buf[3];
  for (unsigned i = 0; i < len; ++i) {
    snprintf(buf, sizeof buf, "%02x", md[i]);
    hex += buf;
  }
  return hex;
}

std::string sha512_of_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return one_shot_sha512(std::string(std::istreambuf_iterator<char>(in), {}));
}

using Hash = ScanTest;

TEST_F(Hash, DigestIsTheSha512OfTheWholeContentAcrossChunks) {
  EXPECT_EQ(
      "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81"
      "a5"
      "38327af927da3e",
      scan::recorded_digest(rep, tmp.write("empty", "")));
  EXPECT_EQ(
      "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e"
      "2a"
      "9ac94fa54ca49f",
      scan::recorded_digest(rep, tmp.write("abc", "abc")));
  for (int64_t size : {store::kOneMB - 1, store::kOneMB, store::kOneMB + 1, 3 * store::kOneMB + 17}) {
    SCOPED_TRACE(size);
    std::string content(static_cast<size_t>(size), '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    EXPECT_EQ(one_shot_sha512(content), scan::recorded_digest(rep, tmp.write("big", content)));
  }
  EXPECT_TRUE(rep.logs.empty());
}

TEST_F(Hash, UnreadableEntriesGiveErrorAndOneLogEntryWithTheirRealPath) {
  std::string folder = tmp.mkdir("folder");
  // (path, real path logged, reason logged)
  struct Case {
    std::string path, logged, reason;
  };
  std::vector<Case> cases = {{tmp / "missing", tmp / "missing", "文件或目录不存在"}, {folder, folder, "不是普通文件"}};
  // FIFOs, links and permission bits that bind root: Linux only (Windows
  // has no FIFOs in folders, and Wine makes no reparse points).
#ifndef _WIN32
  PermissionsEnforced guard;
  std::string fifo = tmp / "fifo";  // would block a plain open and never end a read
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  std::string linked = tmp / "via_link";
  symlink(folder.c_str(), linked.c_str());
  cases.push_back({fifo, fifo, "不是普通文件"});
  cases.push_back({linked, folder, "不是普通文件"});
  if (permissions_are_enforced()) {
    std::string locked = tmp.write("locked", "secret");
    chmod(locked.c_str(), 0);
    cases.push_back({locked, locked, "没有权限"});
  }
#endif
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    rep.logs.clear();
    EXPECT_EQ("error", scan::recorded_digest(rep, c.path));
    EXPECT_EQ(std::vector<LogEntry>({{"生成校验码", "失败", store::log_subject(c.logged, c.reason)}}), rep.logs);
  }
}

TEST_F(Hash, StageThreeTextsForNoneOneAndAHundredCandidates) {
  struct Case {
    int files;
    std::vector<std::string> texts;  // after the prefix
  };
  const std::vector<Case> cases = {
      {0, {"", "没有文件需要校验"}},
      {1, {"", "3/4 校验完成1个文件，共1，已完成100%"}},
      {100, {"", "3/4 生成校验码，已校验100个文件，共100，已完成100% ...", "3/4 校验完成100个文件，共100，已完成100%"}},
      {250,
       {"", "3/4 生成校验码，已校验100个文件，共250，已完成40% ...",
        "3/4 生成校验码，已校验200个文件，共250，已完成80% ...", "3/4 校验完成250个文件，共250，已完成100%"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.files);
    std::string top = tmp.mkdir("case" + std::to_string(c.files)) + platform::kPathSeparator;
    for (int i = 0; i < c.files; ++i)
      tmp.write("case" + std::to_string(c.files) + "/f" + std::to_string(i), std::to_string(i));
    scan::record_folder(*db, rep, top);
    rep.statuses.clear();
    scan::hash_folder(*db, rep, top);
    std::vector<std::string> texts;
    for (auto& s : rep.statuses) texts.push_back(s.substr(scan::scan_status_prefix(top).size()));
    EXPECT_EQ(c.texts, texts);
    EXPECT_FALSE(db->in_transaction());
    EXPECT_EQ(0, store::as_int(db->query_one("select count(*) from target_file where hashchecksum is null")[0]));
  }
}

TEST_F(Hash, OnlyMissingAndFailedDigestsUnderTheFolderAreComputed) {
  tmp.write("data/new", "n");
  tmp.write("data/failed", "f");
  tmp.write("data/done", "d");
  tmp.write("other/x", "x");
  scan::record_folder(*db, rep, data);
  db->execute("update target_file set hashchecksum = 'error' where filename = ?", {data + "failed"});
  db->execute("update target_file set hashchecksum = 'kept' where filename = ?", {data + "done"});
  put_row(tmp / "other/x", 1, store::kNoValue);
  put_row(tmp / "other/y", 1, store::Value(std::string("error")));
  db->commit();
  scan::hash_folder(*db, rep, data);
  EXPECT_EQ(one_shot_sha512("n"), digest(data + "new"));
  EXPECT_EQ(one_shot_sha512("f"), digest(data + "failed"));
  EXPECT_EQ("kept", digest(data + "done"));
  EXPECT_EQ("", digest(tmp / "other/x"));
  EXPECT_EQ("error", digest(tmp / "other/y"));
}

TEST_F(Hash, FileGoneOrChangedAfterRecordingGetsTheStateStageThreeFinds) {
  tmp.write("data/gone", "g");
  tmp.write("data/changed", "before");
  scan::record_folder(*db, rep, data);
  test_files::remove_path(data + "gone");
  tmp.write("data/changed", "after!");
  scan::hash_folder(*db, rep, data);
  EXPECT_EQ("error", digest(data + "gone"));
  EXPECT_EQ(std::vector<LogEntry>({{"生成校验码", "失败", store::log_subject(data + "gone", "文件或目录不存在")}}),
            rep.logs);
  EXPECT_EQ(one_shot_sha512("after!"), digest(data + "changed"));
}

// Special files are never opened: a writer blocked on a FIFO stays blocked
// (an open for reading would release it), and a device gives "error" too.
// FIFOs and fork: Linux only.
#ifndef _WIN32
TEST_F(Hash, SpecialFilesGiveErrorWithoutBeingOpened) {
  const std::string fifo = tmp / "fifo";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const pid_t writer = fork();
  if (writer == 0) {
    int fd = open(fifo.c_str(), O_WRONLY);  // blocks until somebody opens the FIFO for reading
    _exit(fd >= 0 ? 0 : 1);
  }
  usleep(50 * 1000);  // the writer is blocked in its open
  EXPECT_EQ("error", scan::recorded_digest(rep, fifo));
  EXPECT_EQ("error", scan::recorded_digest(rep, "/dev/null"));
  usleep(100 * 1000);
  int status = 0;
  EXPECT_EQ(0, waitpid(writer, &status, WNOHANG)) << "the FIFO was opened: its writer was released";
  kill(writer, SIGKILL);
  waitpid(writer, &status, 0);
  EXPECT_EQ(2u, rep.logs.size());
}
#endif

// A file that grows while it is read gets no digest: its row stays without
// one and the next scan hashes it again.
TEST_F(Hash, AFileWrittenWhileReadKeepsNoDigest) {
  const std::string path = tmp.write("data/growing", std::string(32 << 20, 'g'));
  scan::record_folder(*db, rep, data);
  std::atomic<bool> stop{false};
  std::thread appender([&] {
    std::ofstream out(test_files::fs_path(path), std::ios::binary | std::ios::app);
    const char chunk[4096] = {};
    // Slower than the read, so that the read ends; bounded in any case.
    for (int i = 0; i < 2000 && !stop; ++i) {
      out.write(chunk, sizeof chunk);
      out.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const scan::FileDigest seen = scan::hash_file(path);
  scan::hash_folder(*db, rep, data);
  stop = true;
  appender.join();
  EXPECT_TRUE(seen.changed);
  EXPECT_FALSE(seen.failed);
  EXPECT_EQ("", seen.digest);
  EXPECT_EQ("", digest(path));  // absent: a candidate of the next scan
  EXPECT_TRUE(rep.logs.empty());
  scan::hash_folder(*db, rep, data);
  EXPECT_EQ(sha512_of_file(path), digest(path));
}

TEST_F(Hash, ManyFilesOnManyCoresAreWrittenAndLoggedInTheRowsOrder) {
  // Files of different sizes, every seventh one gone before stage 3, so
  // that workers finish out of order and failures are spread through the
  // list.
  std::map<std::string, std::string> content;
  for (int i = 0; i < 350; ++i) {
    const std::string name = "data/f" + std::to_string(i);
    content[tmp / name] = std::string(static_cast<size_t>((i * 7919) % 70000), static_cast<char>('a' + i % 26));
    tmp.write(name, content[tmp / name]);
  }
  scan::record_folder(*db, rep, data);
  std::vector<std::string> gone;
  for (const store::Row& r :
       db->query("select filename from target_file where (hashchecksum is null or hashchecksum = 'error') and " +
                     store::subtree_sql("pathname"),
                 store::subtree_params(data))) {
    const std::string f = store::as_text(r[0]);
    if (std::stoi(f.substr(f.rfind('f') + 1)) % 7 == 0) {
      test_files::remove_path(f);
      gone.push_back(f);
    }
  }
  rep = RecordingReporter{};
  scan::hash_folder(*db, rep, data);

  std::vector<LogEntry> want_logs;
  for (const std::string& f : gone)
    want_logs.push_back({"生成校验码", "失败", store::log_subject(f, "文件或目录不存在")});
  EXPECT_EQ(want_logs, rep.logs);
  for (const auto& [f, c] : content) {
    const bool is_gone = std::find(gone.begin(), gone.end(), f) != gone.end();
    EXPECT_EQ(is_gone ? "error" : one_shot_sha512(c), digest(f)) << f;
  }
  EXPECT_EQ(scan::scan_status_prefix(data) + "3/4 生成校验码，已校验300个文件，共350，已完成85% ...",
            rep.statuses.at(rep.statuses.size() - 2));
  EXPECT_FALSE(db->in_transaction());
}

// Enough new digests for the digest index to be set aside for the stage:
// it is back at the stage's end and finds every file by its digest.
TEST_F(Hash, ALargeStageRebuildsTheDigestIndexAtItsEnd) {
  for (int i = 0; i < 2100; ++i) tmp.write("data/f" + std::to_string(i), std::to_string(i % 700));
  scan::record_folder(*db, rep, data);
  scan::hash_folder(*db, rep, data);
  EXPECT_EQ(1, store::as_int(db->query_one(
                   "select count(*) from sqlite_master where type = 'index' and name = 'hashchecksum_idx'")[0]));
  EXPECT_FALSE(db->in_transaction());
  const std::string d = one_shot_sha512("7");
  const store::Rows same =
      db->query("select filename from target_file indexed by hashchecksum_idx where hashchecksum = ?", {d});
  EXPECT_EQ(3u, same.size());
  EXPECT_EQ(0, store::as_int(db->query_one("select count(*) from target_file where hashchecksum is null")[0]));
}

// A whole scan of many files sets the digest and scan-tag indexes aside for
// its stages; after it, and after a rescan and a recount of their own, the
// schema has every index again and they find the rows the table holds. The
// indexes are built with their sorts in files; the connection's temporary
// storage is in memory again after each build.
TEST_F(Hash, LargeScansAndRecountsLeaveEveryIndexInPlace) {
  for (int i = 0; i < 2100; ++i) tmp.write("data/f" + std::to_string(i), std::to_string(i % 700));
  const auto indexes = [this] {
    std::set<std::string> names;
    for (const store::Row& r : db->query("select name from sqlite_master where type = 'index' and sql is not null"))
      names.insert(store::as_text(r[0]));
    return names;
  };
  const std::set<std::string> all = indexes();
  for (int round = 0; round < 2; ++round) {
    scan::run_scan(*db, rep, data, 0);
    EXPECT_EQ(all, indexes()) << round;
  }
  scan::recount(*db, rep, 0);
  EXPECT_EQ(all, indexes());
  EXPECT_FALSE(db->in_transaction());
  EXPECT_EQ(2, store::as_int(db->query_one("PRAGMA temp_store")[0]));
  // The rebuilt index holds what the table holds.
  EXPECT_EQ(db->query("select scan_tag, count(*) from target_file not indexed group by scan_tag"),
            db->query("select scan_tag, count(*) from target_file indexed by scan_tag_idx group by scan_tag"));
  EXPECT_EQ(2100, store::as_int(db->query_one("select count(*) from target_file where dup_count = 3")[0]));
}

}  // namespace
