// Times the scan's work functions on a synthetic tree and a real database
// file: the first scan stage by stage, a rescan with nothing changed, a
// rescan after a share of the files changed, the duplicate recount alone
// and the compaction. Prints medians of several runs, files and MB per second, and the
// peak memory. Lines starting with "RESULT" are for bench/compare_scan.sh.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/tree_gen.h"
#include "cleanup/master_listing.h"
#include "platform/platform.h"
#include "scan/dup_finder.h"
#include "scan/hash.h"
#include "scan/marked_list.h"
#include "scan/scan_dir.h"
#include "scan/scan_run.h"
#include "scan/scan_tag.h"
#include "store/db.h"
#include "store/reporter.h"
#include "store/path_stat.h"
#include "store/schema.h"
#include "store/store.h"

namespace {

// Counts texts and measures the longest stretch between two calls, each of
// which is where the window would process its events.
struct CountingReporter : store::Reporter {
  int64_t statuses = 0, logs = 0;
  double max_gap = 0;
  // The calls on either side of the longest stretch, to tell where it was.
  std::string last_call = "start", gap_from, gap_to;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  void turn(const std::string& call) {
    const auto now = std::chrono::steady_clock::now();
    const double gap = std::chrono::duration<double>(now - last).count();
    if (gap > max_gap) {
      max_gap = gap;
      gap_from = last_call;
      gap_to = call;
    }
    last = now;
    last_call = call;
  }
  void start() {
    max_gap = 0;
    last_call = "start";
    last = std::chrono::steady_clock::now();
  }
  void status(const std::string& text) override {
    ++statuses;
    turn("status " + text);
  }
  void log(const std::string& op, const std::string&, const std::string&) override {
    ++logs;
    turn("log " + op);
  }
  void keep_alive() override { turn("keep-alive after " + last_text()); }
  void redraw() override { turn("redraw after " + last_text()); }
  std::string last_text() const {
    const size_t cut = last_call.find(" after ");
    return cut == std::string::npos ? last_call : last_call.substr(cut + 7);
  }
};

// The scan command as its button runs it, minus the widgets: the four
// stages, the status prefix, the statistics cache purge, page 2's list and
// the final text, under one checkpoint pause.
void scan_command(store::Db& db, CountingReporter& rep, const std::string& folder) {
  rep.start();
  std::string status_msg;
  {
    const store::CheckpointPause lists_first(db);
    status_msg = scan::run_scan(db, rep, folder, store::state.filesize_min);
    const store::StatementRedraw redraw(db, [&rep] { rep.redraw(); });
    const auto marked = scan::marked_folders(db, store::state.filesize_min);  // what page 2's rebuild reads
    (void)marked;
  }
  rep.status(status_msg + " 已完成。");
  rep.turn("end");
}

// Page 3's home list as the window builds it: the marked folders, their
// statistics (computed again once a recount has emptied the cache), sorted.
void home_list(store::Db& db, CountingReporter& rep) {
  const store::StatementRedraw redraw(db, [&rep] { rep.redraw(); });
  const auto folders = cleanup::master_home_folders(db);
  const std::string start = cleanup::master_start_text("main", folders.size());
  auto rows = cleanup::master_statistics(db, rep, start, folders, store::state.filesize_min, [] { return false; });
  if (rows) cleanup::master_sort(*rows);
  db.commit();
  rep.status(cleanup::master_end_text(start, folders.size()));
}

// What page 2's scan button runs, in its order, minus the widgets and the
// writer lock: the scan with page 3's home list rebuilt before the recount,
// page 2's marked list, the final text, and page 3's home list again.
void button_scan(store::Db& db, CountingReporter& rep, const std::string& folder) {
  rep.start();
  std::string status_msg;
  {
    const store::CheckpointPause lists_first(db);
    status_msg = scan::run_scan(db, rep, folder, store::state.filesize_min, [&] { home_list(db, rep); });
    const store::StatementRedraw redraw(db, [&rep] { rep.redraw(); });
    const auto marked = scan::marked_folders(db, store::state.filesize_min);
    (void)marked;
  }
  rep.status(status_msg + " 已完成。");
  home_list(db, rep);
  rep.turn("end");
}

double seconds_of(const std::function<void()>& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long peak_rss_kb() {
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

// A scan or recount waits until no row carries the current second's tag;
// the benchmark waits for that outside the timed part.
void wait_for_fresh_second(store::Db& db) {
  while (
      !db.query("select 1 from target_file where scan_tag = ? limit 1", {scan::scan_tag_text(scan::scan_clock().now())})
           .empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

struct Phase {
  std::string key, title;
  std::vector<double> runs;
  int64_t files = 0, bytes = 0;  // work of one run
};

void print(const Phase& p) {
  const double s = median(p.runs);
  std::printf("%-34s %9.3f s  %12.0f files/s  %9.1f MB/s  (runs:", p.title.c_str(), s, s > 0 ? p.files / s : 0.0,
              s > 0 ? p.bytes / s / (1024.0 * 1024.0) : 0.0);
  for (double r : p.runs) std::printf(" %.3f", r);
  std::printf(")\n");
  std::printf("RESULT %s %.6f %lld %lld\n", p.key.c_str(), s, static_cast<long long>(p.files),
              static_cast<long long>(p.bytes));
}

// One scan of folder as the button runs it, into the database db_file,
// timed on its own so that a caller can count what it asked of the disk.
int scan_as_button(const std::string& folder, const std::string& db_file) {
  const bool fresh = access(db_file.c_str(), F_OK) != 0;
  store::Db db(db_file);
  store::state.filesize_min = 0;
  if (fresh) {
    store::create_schema(db);
    db.execute("insert into target_path (pathname) values (?)", {folder});
    db.commit();
  }
  // A rescan pressed within the second of the last scan waits for a free
  // tag; a user is not that quick, so the wait stays out of the time.
  if (!fresh) wait_for_fresh_second(db);
  CountingReporter rep;
  const double s = seconds_of([&] { button_scan(db, rep, folder); });
  const int64_t files = store::as_int(db.query_one("select count(*) from target_file")[0]);
  std::printf("%s scan of %s: %.3f s, %lld files recorded; longest stretch %.3f s: [%s] to [%s]\n",
              fresh ? "first" : "repeated", folder.c_str(), s, static_cast<long long>(files), rep.max_gap,
              rep.gap_from.c_str(), rep.gap_to.c_str());
  std::printf("RESULT button_scan %.6f %lld 0\nRESULT gap_button %.6f 0 0\n", s, static_cast<long long>(files),
              rep.max_gap);
  return 0;
}

void usage() {
  std::puts(
      "scan_bench [--files N] [--dup-share S] [--size-mix 0.7:0-16K,0.25:16K-1M,0.05:1M-8M]\n"
      "           [--depth D] [--fanout F] [--seed N] [--repeat R] [--changed-share S]\n"
      "           [--tree DIR | --generate DIR] [--keep] [--checkpoint-pages N] [--cache-mb N]\n"
      "           [--commands-only]\n"
      "scan_bench --as-button FOLDER --db FILE\n"
      "--commands-only times only the whole scan command (first, unchanged) and the recount;\n"
      "--as-button scans FOLDER once as the scan button runs it, page 3's home list and page 2's\n"
      "list included, recording into FILE (made and FOLDER marked when missing): a first scan\n"
      "with a new FILE, a rescan with the FILE of an earlier run (RESULT button_scan);\n"
      "--generate DIR only makes the tree in DIR and exits; --tree DIR times an existing tree;\n"
      "--checkpoint-pages N and --cache-mb N change the connection's write-ahead-log checkpoint\n"
      "interval (pages) and page cache (MB), to show what the commits and the cache cost.");
}

}  // namespace

int main(int argc, char** argv) {
  bench::TreeSpec spec;
  int repeat = 3;
  double changed_share = 0.01;
  std::string tree_dir, generate_dir;
  bool keep = false;
  int checkpoint_pages = 0;
  int cache_mb = 0;
  bool commands_only = false;
  std::string button_folder, db_path;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--files") spec.files = std::stoll(next());
    else if (a == "--dup-share") spec.dup_share = std::stod(next());
    else if (a == "--size-mix") spec.sizes = bench::parse_size_mix(next());
    else if (a == "--depth") spec.depth = std::stoi(next());
    else if (a == "--fanout") spec.fanout = std::stoi(next());
    else if (a == "--seed") spec.seed = std::stoull(next());
    else if (a == "--repeat") repeat = std::max(1, std::stoi(next()));
    else if (a == "--changed-share") changed_share = std::stod(next());
    else if (a == "--tree") tree_dir = next();
    else if (a == "--generate") generate_dir = next();
    else if (a == "--keep") keep = true;
    else if (a == "--checkpoint-pages") checkpoint_pages = std::stoi(next());
    else if (a == "--cache-mb") cache_mb = std::stoi(next());
    else if (a == "--commands-only") commands_only = true;
    else if (a == "--as-button") button_folder = next();
    else if (a == "--db") db_path = next();
    else {
      usage();
      return a == "--help" ? 0 : 2;
    }
  }

  if (!generate_dir.empty()) {
    double t = 0;
    bench::Tree tree;
    t = seconds_of([&] { tree = bench::make_tree(generate_dir, spec); });
    std::printf("generated %zu files, %.1f MB, %lld folders in %.1f s under %s\n", tree.files.size(),
                tree.total_bytes / 1048576.0, static_cast<long long>(tree.folders), t, tree.root.c_str());
    return 0;
  }

  if (!button_folder.empty()) {
    if (db_path.empty()) {
      usage();
      return 2;
    }
    return scan_as_button(platform::real_path(button_folder) + "/", db_path);
  }

  const std::string work = platform::real_path(bench::make_temp_folder("twinsweep-bench"));
  bench::Tree tree;
  if (tree_dir.empty()) {
    double t = seconds_of([&] { tree = bench::make_tree(work + "/tree", spec); });
    std::printf("generated %zu files, %.1f MB in %.1f s\n", tree.files.size(), tree.total_bytes / 1048576.0, t);
  } else {
    tree = bench::load_tree(platform::real_path(tree_dir));
  }
  const std::string folder = platform::real_path(tree.root) + "/";
  const auto nfiles = static_cast<int64_t>(tree.files.size());
  std::printf("tree %s: %lld files, %.1f MB, %lld folders; database in %s\n", folder.c_str(),
              static_cast<long long>(nfiles), tree.total_bytes / 1048576.0, static_cast<long long>(tree.folders),
              work.c_str());
  // The commands need only the counts; the list of the tree is the
  // benchmark's own and stays out of the commands' peak memory.
  if (commands_only) std::vector<bench::GeneratedFile>().swap(tree.files);

  CountingReporter rep;
  const std::string db_file = work + "/bench.db";
  std::unique_ptr<store::Db> db;
  auto fresh_db = [&] {
    db.reset();
    unlink(db_file.c_str());
    unlink((db_file + "-journal").c_str());
    db = std::make_unique<store::Db>(db_file);
    // For comparison only; the program keeps the store's own settings.
    if (checkpoint_pages > 0) db->query("PRAGMA wal_autocheckpoint=" + std::to_string(checkpoint_pages));
    if (cache_mb > 0) db->query("PRAGMA cache_size=" + std::to_string(-1024 * cache_mb));
    store::create_schema(*db);
    db->execute("insert into target_path (pathname) values (?)", {folder});
    db->commit();
  };
  store::state.filesize_min = 0;

  // The whole command, first scan and unchanged rescan, then the recount
  // alone: nothing hidden, the tags taken as the program takes them.
  Phase cmd_first{"first_command", "first scan, whole command", {}, nfiles, tree.total_bytes};
  Phase cmd_same{"unchanged_command", "unchanged rescan, whole command", {}, nfiles, tree.total_bytes};
  Phase cmd_recount{"recount_alone", "recount alone (as un-marking runs it)", {}, nfiles, 0};
  Phase cmd_compact{"compaction", "compaction (database page)", {}, nfiles, 0};
  double gap_first = 0, gap_same = 0, gap_recount = 0, gap_compact = 0;
  for (int r = 0; r < repeat; ++r) {
    fresh_db();
    cmd_first.runs.push_back(seconds_of([&] { scan_command(*db, rep, folder); }));
    gap_first = std::max(gap_first, rep.max_gap);
    std::printf("longest stretch, first scan %.3f s: [%s] to [%s]\n", rep.max_gap, rep.gap_from.c_str(),
                rep.gap_to.c_str());
    // The next button is pressed a moment later, once the log written by
    // the scan is copied back in the background (untimed; a button pressed
    // at once waits for it with the window drawing, see the tests).
    db->wait_for_checkpoint();
    cmd_same.runs.push_back(seconds_of([&] { scan_command(*db, rep, folder); }));
    gap_same = std::max(gap_same, rep.max_gap);
    std::printf("longest stretch, rescan %.3f s: [%s] to [%s]\n", rep.max_gap, rep.gap_from.c_str(),
                rep.gap_to.c_str());
    // A user un-marks a folder a moment after a scan, not within its
    // second; back to back, the recount would wait for a free tag.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    cmd_recount.runs.push_back(seconds_of([&] {
      rep.start();
      {
        // As the un-marking runs it: the recount and the cache purge, with
        // the log checkpointed after them (page 2's list, which follows, is
        // timed with the scan command).
        const store::StatementRedraw redraw(*db, [&] { rep.redraw(); });
        scan::recount(*db, rep, store::state.filesize_min);
      }
      rep.turn("end");
    }));
    gap_recount = std::max(gap_recount, rep.max_gap);
    std::printf("longest stretch, recount %.3f s: [%s] to [%s]\n", rep.max_gap, rep.gap_from.c_str(),
                rep.gap_to.c_str());
    // The compaction as its button runs it, right after the recount. Its
    // redraws handle no event (the window only draws), so only the calls
    // that keep the window alive count as turns here.
    std::printf("database before compaction: %.1f MB with its log, %.1f MB without\n",
                store::database_file_size(db_file) / 1048576.0, std::filesystem::file_size(db_file) / 1048576.0);
    cmd_compact.runs.push_back(seconds_of([&] {
      rep.start();
      {
        const store::StatementRedraw redraw(*db, [] {});
        store::vacuum(*db, [&rep] { rep.keep_alive(); });
      }
      rep.turn("end");
    }));
    gap_compact = std::max(gap_compact, rep.max_gap);
    std::printf("longest stretch, compaction %.3f s: [%s] to [%s]\n", rep.max_gap, rep.gap_from.c_str(),
                rep.gap_to.c_str());
  }
  print(cmd_first);
  print(cmd_same);
  print(cmd_recount);
  print(cmd_compact);
  std::printf("longest stretch without an event turn: first %.3f s, rescan %.3f s, recount %.3f s, compaction %.3f s\n",
              gap_first, gap_same, gap_recount, gap_compact);
  std::printf("RESULT gap_first %.6f 0 0\nRESULT gap_unchanged %.6f 0 0\nRESULT gap_recount %.6f 0 0\n", gap_first,
              gap_same, gap_recount);
  std::printf("RESULT gap_compact %.6f 0 0\n", gap_compact);
  std::printf("RESULT peak_rss_command_kb %ld 0 0\n", peak_rss_kb());
  if (commands_only) {
    db.reset();
    if (!keep) bench::remove_tree(work);
    return 0;
  }

  Phase walk{"first_walk", "first scan, stage 1 (walk alone)", {}, nfiles, tree.total_bytes};
  Phase record{"first_stage12", "first scan, stages 1+2", {}, nfiles, tree.total_bytes};
  Phase hash{"first_stage3", "first scan, stage 3 (digests)", {}, nfiles, tree.total_bytes};
  Phase recount1{"first_stage4", "first scan, stage 4 (recount)", {}, nfiles, 0};
  for (int r = 0; r < repeat; ++r) {
    fresh_db();
    walk.runs.push_back(seconds_of([&] { scan::walk_folder(rep, folder, scan::scan_status_prefix(folder)); }));
    record.runs.push_back(seconds_of([&] { scan::record_folder(*db, rep, folder); }));
    hash.runs.push_back(seconds_of([&] { scan::hash_folder(*db, rep, folder); }));
    wait_for_fresh_second(*db);
    recount1.runs.push_back(seconds_of([&] { scan::count_duplicates(*db, rep, store::state.filesize_min); }));
  }
  print(walk);
  print(record);
  print(hash);
  print(recount1);
  std::printf("peak memory after first scans: %ld KB\n", peak_rss_kb());

  Phase same12{"unchanged_stage12", "rescan unchanged, stages 1+2", {}, nfiles, tree.total_bytes};
  Phase same3{"unchanged_stage3", "rescan unchanged, stage 3", {}, nfiles, 0};
  for (int r = 0; r < repeat; ++r) {
    wait_for_fresh_second(*db);
    same12.runs.push_back(seconds_of([&] { scan::record_folder(*db, rep, folder); }));
    same3.runs.push_back(seconds_of([&] { scan::hash_folder(*db, rep, folder); }));
  }
  print(same12);
  print(same3);

  // The whole scan as the scan button runs it: stages 1 to 4 and the cache purge.
  Phase whole{"unchanged_scan_run", "rescan unchanged, whole scan", {}, nfiles, tree.total_bytes};
  for (int r = 0; r < repeat; ++r) {
    wait_for_fresh_second(*db);
    whole.runs.push_back(seconds_of([&] { scan::run_scan(*db, rep, folder, store::state.filesize_min); }));
  }
  print(whole);

  const auto step = static_cast<int64_t>(std::max(1.0, 1.0 / changed_share));
  Phase ch12{"changed_stage12", "rescan after changes, stages 1+2", {}, nfiles, tree.total_bytes};
  Phase ch3{"changed_stage3", "rescan after changes, stage 3", {}, 0, 0};
  Phase ch4{"changed_stage4", "rescan after changes, stage 4", {}, nfiles, 0};
  for (int r = 0; r < repeat; ++r) {
    const int64_t n = bench::change_files(tree, step, r % step, 1000 + r);
    int64_t changed_bytes = 0;
    for (size_t i = static_cast<size_t>(r % step); i < tree.files.size(); i += static_cast<size_t>(step))
      changed_bytes += tree.files[i].size;
    ch3.files = n;
    ch3.bytes = changed_bytes;
    wait_for_fresh_second(*db);
    ch12.runs.push_back(seconds_of([&] { scan::record_folder(*db, rep, folder); }));
    ch3.runs.push_back(seconds_of([&] { scan::hash_folder(*db, rep, folder); }));
    wait_for_fresh_second(*db);
    ch4.runs.push_back(seconds_of([&] { scan::count_duplicates(*db, rep, store::state.filesize_min); }));
  }
  print(ch12);
  print(ch3);
  print(ch4);

  Phase recount{"recount", "recount alone", {}, nfiles, 0};
  for (int r = 0; r < repeat; ++r) {
    wait_for_fresh_second(*db);
    recount.runs.push_back(seconds_of([&] { scan::count_duplicates(*db, rep, store::state.filesize_min); }));
  }
  print(recount);
  const int64_t groups =
      store::as_int(db->query_one("select count(distinct hashchecksum) from target_file where dup_count > 1")[0]);
  std::printf("duplicate groups: %lld; log entries: %lld\n", static_cast<long long>(groups),
              static_cast<long long>(rep.logs));
  std::printf("peak memory: %ld KB\n", peak_rss_kb());
  std::printf("RESULT peak_rss_kb %ld 0 0\n", peak_rss_kb());

  db.reset();
  if (!keep) bench::remove_tree(work);
  else std::printf("kept %s\n", work.c_str());
  return 0;
}
