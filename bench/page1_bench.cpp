// Speed of page 1's content list: a folder with 1,000 marked sub-folders over
// a database of N recorded files (200,000 unless told), built cold (every folder's statistics
// computed and cached) and warm (every figure from the cache).
//
// Three rounds, each one cold build and three warm ones; the medians close
// the report.
//
// Also a folder of 50,000 entries (files and folders, nothing marked): its
// folder-tree listing and its content list.
//
//   page1_bench [--files N] [folder for the tree and database]   (default: a temp folder, removed at the end)
//
// A folder that was given is kept, and a database already filled there is
// used again as it is (so a profiler can watch the lists alone).
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scan/folder_content.h"
#include "store/db.h"
#include "store/path_stat.h"
#include "store/pathlevel.h"
#include "store/reporter.h"
#include "store/schema.h"
#include "store/store.h"

namespace fs = std::filesystem;

namespace {

// The listing logs unreadable entries; the benchmark has none to show.
struct Quiet : store::Reporter {
  void status(const std::string&) override {}
  void log(const std::string&, const std::string&, const std::string&) override {}
} quiet;

constexpr int kFolders = 1000;  // marked sub-folders of the listed folder
constexpr int kSubFolders = 4;  // folders inside each of them
int files_per_sub = 50;         // recorded files in each of those
constexpr int kGroup = 4;       // copies per digest

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string name_of(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "d%04d", i);
  return buf;
}

// The folders on disk (the list walks them) and their records in the
// database (the statistics come from there; the files need not exist).
void fill(store::Db& db, const std::string& listed) {
  auto opt = [](const std::optional<std::string>& s) { return s ? store::Value(*s) : store::kNoValue; };
  int64_t n = 0;
  for (int i = 0; i < kFolders; ++i) {
    std::string folder = listed + "/" + name_of(i);
    fs::create_directories(folder);
    db.execute("insert into target_path (pathname) values (?)", {folder + "/"});
    for (int s = 0; s < kSubFolders; ++s) {
      std::string key = folder + "/s" + std::to_string(s) + "/";
      store::PathLevel pl = store::path_level(key);
      for (int f = 0; f < files_per_sub; ++f, ++n) {
        char hash[129];
        std::snprintf(hash, sizeof hash, "%0128lld", static_cast<long long>(n / kGroup));
        db.execute(
            "insert into target_file (filename, pathname, pathnamel1, pathnamel2, pathnamel3, pathnamel4, "
            "hashchecksum, modifytime, filesize, dup_count, scan_tag) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {key + "f" + std::to_string(f), key, opt(pl.l1), opt(pl.l2), opt(pl.l3), opt(pl.l4), std::string(hash),
             1.0e9, int64_t{1000 + n % 5000}, int64_t{kGroup}, std::string("2024-01-01 00:00:00")});
      }
    }
  }
  db.commit();
  std::printf("recorded files: %lld, marked folders: %d\n", static_cast<long long>(n), kFolders);
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string base;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--files" && i + 1 < argc)
      files_per_sub = std::max(1, static_cast<int>(std::stoll(argv[++i]) / (kFolders * kSubFolders)));
    else base = argv[i];
  }
  const bool own_base = base.empty();
  if (!own_base) {
    fs::create_directories(base);
  } else {
    std::string tmpl = (fs::temp_directory_path() / "twinsweep-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    base = tmpl;
  }
  std::string listed = fs::canonical(base).string() + "/listed";
  {
    store::Db db(base + "/bench.db");
    store::create_schema(db);
    auto t0 = std::chrono::steady_clock::now();
    const int64_t recorded = store::as_int(db.query_one("select count(*) from target_file")[0]);
    if (recorded == 0) {
      fill(db, listed);
      std::printf("fill: %.2f s\n", seconds_since(t0));
      // The fill's log is copied back before the timings start, so that no
      // checkpoint of it runs beside them.
      db.wait_for_checkpoint();
      db.execute("PRAGMA main.wal_checkpoint(TRUNCATE);");
    } else {
      std::printf("recorded files: %lld (database used again)\n", static_cast<long long>(recorded));
    }

    std::vector<double> cold, warm;
    for (int round = 1; round <= 3; ++round) {
      store::clear_folder_statistics(db);
      t0 = std::chrono::steady_clock::now();
      auto rows = scan::folder_content(db, quiet, listed, 0);
      cold.push_back(seconds_since(t0));
      std::printf("cold %d: %.3f s (%zu rows, first row %s %s %s)\n", round, cold.back(), rows.size(),
                  rows[0].values[0].c_str(), rows[0].values[4].c_str(), rows[0].values[3].c_str());
      for (int w = 1; w <= 3; ++w) {
        t0 = std::chrono::steady_clock::now();
        rows = scan::folder_content(db, quiet, listed, 0);
        warm.push_back(seconds_since(t0));
        std::printf("  warm %d: %.3f s\n", w, warm.back());
      }
    }
    std::printf("median: cold %.3f s, warm %.3f s\n", median(cold), median(warm));
  }
  {
    std::string big = base + "/big";
    fs::create_directories(big);
    for (int i = 0; i < 50000; ++i) {
      std::string p = big + "/e" + std::to_string(i);
      if (i % 10 == 0) {
        fs::create_directory(p);
      } else if (FILE* f = std::fopen(p.c_str(), "w")) {
        std::fclose(f);
      }
    }
    store::Db db(base + "/bench.db");
    auto t0 = std::chrono::steady_clock::now();
    auto names = scan::subfolder_names(quiet, big);
    scan::sort_names(names);
    std::printf("50,000 entries: folder tree %.3f s (%zu folders)\n", seconds_since(t0), names.size());
    t0 = std::chrono::steady_clock::now();
    auto rows = scan::folder_content(db, quiet, big, 0);
    std::printf("50,000 entries: content list %.3f s (%zu rows)\n", seconds_since(t0), rows.size());
  }
  if (own_base) fs::remove_all(base);
  return 0;
}
