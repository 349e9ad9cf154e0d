// Times the delete run on real files and a real database: pairs of equal
// files, one copy of each deleted, with the byte-for-byte comparison before
// each removal and without it. Prints MB per second of deleted data.
// Usage: clean_bench [pairs] [file size in KB] [rounds]
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cleanup/clean_process.h"
#include "platform/file_status.h"
#include "platform/platform.h"
#include "scan/file_digest.h"
#include "scan/hash.h"
#include "store/db.h"
#include "store/pathlevel.h"
#include "store/reporter.h"
#include "store/schema.h"
#include "store/store.h"

namespace fs = std::filesystem;

namespace {

// Drops each status and log text, so no printing of them falls inside the timed span.
struct QuietReporter : store::Reporter {
  void status(const std::string&) override {}
  void log(const std::string&, const std::string&, const std::string&) override {}
};

// Pairs root/a/f<i> and root/b/f<i> with equal content; returns the a-side.
std::vector<std::string> make_pairs(store::Db& db, const std::string& root, int pairs, size_t size) {
  std::vector<std::string> doomed;
  fs::create_directories(root + "/a");
  fs::create_directories(root + "/b");
  std::string content(size, '\0');
  for (int i = 0; i < pairs; ++i) {
    // Marks one byte in each 4096-byte block and leaves the rest zero: for pair 1 the byte at
    // offset 4096 becomes 31 + 1 = 32.
    for (size_t j = 0; j < size; j += 4096) content[j] = static_cast<char>(i * 31 + j / 4096);
    content.replace(0, 8, std::to_string(100000000 + i).substr(0, 8));
    for (const char* side : {"/a/f", "/b/f"}) {
      const std::string p = root + side + std::to_string(i);
      // The temporary stream closes at the end of this statement, so the stat and the digest below
      // see the whole file, not a part still in its buffer.
      std::ofstream(p, std::ios::binary) << content;
      struct stat st {};
      stat(p.c_str(), &st);
      const double mtime = platform::mtime_seconds(platform::FileTime{st.st_mtim.tv_sec, st.st_mtim.tv_nsec});
      // The key keeps its trailing slash: root/a/f3 gives root/a/.
      const std::string key = p.substr(0, p.rfind('/') + 1);
      const store::PathLevel lv = store::path_level(key);
      auto opt = [](const std::optional<std::string>& s) {
        return s ? store::Value(*s) : store::Value(store::kNoValue);
      };
      // Both copies get a row with a dup_count of 2, matching the two files of the pair.
      db.execute(
          "insert into target_file (filename, modifytime, filesize, pathname, pathnamel1, pathnamel2, pathnamel3, "
          "pathnamel4, hashchecksum, dup_count, scan_tag) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 'bench')",
          {p, mtime, static_cast<int64_t>(st.st_size), key, opt(lv.l1), opt(lv.l2), opt(lv.l3), opt(lv.l4),
           scan::hash_file(p).digest});
    }
    doomed.push_back(root + "/a/f" + std::to_string(i));
  }
  db.commit();
  return doomed;
}

// Deleting uses up the files, so each call builds its own tree and database again and returns only
// the seconds spent in clean_files.
double run_once(const std::string& base, int pairs, size_t size, bool verify) {
  const std::string root = base + (verify ? "/verified" : "/plain");
  fs::remove_all(root);
  fs::create_directories(root);
  store::Db db(root + "/bench.db");
  store::create_schema(db);
  const std::vector<std::string> doomed = make_pairs(db, root, pairs, size);
  // The kernel drops only clean pages, so the new files must reach the disk first. Writing to
  // drop_caches needs root; without it the stream fails silently and the reads may come from
  // memory.
  sync();
  // Cold reads, as for files scanned some time ago.
  std::ofstream("/proc/sys/vm/drop_caches") << "3";
  QuietReporter q;
  const auto t0 = std::chrono::steady_clock::now();
  const cleanup::CleanResult r =
      cleanup::clean_files(db, q, doomed, cleanup::CleanOperation::remove, std::nullopt, verify);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // A shortfall is only reported; the time is still returned and enters the median.
  if (r.done_counter != pairs)
    std::fprintf(stderr, "only %lld of %d deleted\n", static_cast<long long>(r.done_counter), pairs);
  // The database is still open here; its unlinked file stays usable until db is destroyed on
  // return.
  fs::remove_all(root);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 200;
  const size_t size = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024) * 1024;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/twinsweep-clean-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  // Counts one copy per pair, in units of 1e6 bytes: the defaults give 200 * 1048576 / 1e6 = 209.7
  // MB.
  const double mb = static_cast<double>(pairs) * static_cast<double>(size) / 1e6;
  for (bool verify : {false, true}) {
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) t.push_back(run_once(tmpl, pairs, size, verify));
    std::sort(t.begin(), t.end());
    // An even number of rounds takes the upper middle time: of 4, the third smallest.
    const double med = t[t.size() / 2];
    std::printf("RESULT delete %s: %d files of %zu KB, %.1f MB deleted, median %.3f s, %.1f MB/s\n",
                verify ? "with comparison" : "without comparison", pairs, size / 1024, mb, med, mb / med);
  }
  fs::remove_all(tmpl);
  return 0;
}
