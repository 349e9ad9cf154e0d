// Speed of page 3 over a database of N recorded files (200,000 unless told),
// 40,000 of them duplicates: the home list, entering a folder with 1,000 child folders, the
// related folders of a main folder with 10,000 duplicates, and its file list
// (without and with a related folder). The folder listings are timed cold
// (statistics computed and cached) and warm (from the cache), three rounds
// of each, with their medians. With a display the file list is also put
// into a real tree view.
//
//   page3_bench [--files N] [folder for the database]   (default: a temp folder, removed at the end)
//
// A folder that was given is kept, and a database already filled there is
// used again as it is (so a profiler can watch the lists alone).
//
// N above 200,000 adds unique files to big/ and misc/ in the proportion of
// the layout below; the duplicates stay as they are.
//
//   page3_bench --window [--rounds R] [folder]   (needs a display)
//
// runs the real window instead over a home folder of its own whose database
// marks two folders of 100,000 copies each, picks them on page 3 in turn (R
// picks, 5 unless told; every pick after the first replaces a list of
// 100,000 rows) and prints how long each pick's handler ran and its longest
// stretch without an event turn, with their medians.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cleanup/file_list_query.h"
#include "cleanup/master_listing.h"
#include "cleanup/related_compute.h"
#include "platform/platform.h"
#include "store/db.h"
#include "store/path_stat.h"
#include "store/pathlevel.h"
#include "store/reporter.h"
#include "store/schema.h"
#include "store/store.h"
#include "ui/app.h"
#include "ui/pages/page3/page3_widgets.h"
#include "ui/tk/tk.h"
#include "ui/widget_names.h"

namespace fs = std::filesystem;

namespace {

// Layout (folder keys below ROOT):
//   big/cNNNN/        1,000 folders x 150 files = 150,000 files; in them one
//                     copy of each photo and 10,000 pairs of their own
//   photos/pNN/       100 folders x 100 files = 10,000 files, every one a
//                     duplicate with its other copy in big/
//   misc/mNNN/        400 folders x 100 unique files = 40,000 files
// Duplicates: 10,000 photos + 10,000 copies + 20,000 paired = 40,000 (20%).
constexpr int kBig = 1000, kPhotoFolders = 100, kPerPhoto = 100, kPerMisc = 100;
int unique_per_big = 120;  // unique files in each big/ folder
int misc_folders = 400;

// Sizes the unique files for `files` recorded files in all (at least the
// 40,000 duplicates and one unique file per big/ and misc/ folder).
void size_for(int64_t files) {
  const int64_t unique = std::max<int64_t>(files - 40000, kBig + kPerMisc);
  unique_per_big = static_cast<int>(unique * 3 / 4 / kBig);
  misc_folders = static_cast<int>((unique - int64_t{unique_per_big} * kBig) / kPerMisc);
}

struct Quiet : store::Reporter {
  void status(const std::string&) override {}
  void log(const std::string&, const std::string&, const std::string&) override {}
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string digest(int64_t id) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(id));
  std::string d;
  for (int i = 0; i < 8; ++i) d += buf;
  return d;
}

std::string num(const char* fmt, int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, i);
  return buf;
}

void fill(store::Db& db, const std::string& ROOT) {
  auto opt = [](const std::optional<std::string>& s) { return s ? store::Value(*s) : store::kNoValue; };
  int64_t rows = 0;
  auto add = [&](const std::string& folder, const std::string& name, int64_t size, int64_t id, int64_t dup) {
    store::PathLevel pl = store::path_level(folder);
    db.execute(
        "insert into target_file (filename, pathname, pathnamel1, pathnamel2, pathnamel3, pathnamel4, hashchecksum, "
        "modifytime, filesize, dup_count, scan_tag) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {folder + name, folder, opt(pl.l1), opt(pl.l2), opt(pl.l3), opt(pl.l4), digest(id), 1.6e9, size,
         dup == 0 ? store::kNoValue : store::Value(dup), std::string("2024-01-01 00:00:00")});
    if (++rows % 10000 == 0) db.commit();
  };
  int64_t photo_id = 1'000'000, pair_id = 2'000'000, unique_id = 3'000'000;
  // Photos and their copies: photo k lies in photos/p(k/100)/ and in big/c(k%1000)/.
  for (int k = 0; k < kPhotoFolders * kPerPhoto; ++k) {
    int64_t size = 100000 + (k % 977) * 1000;
    add(ROOT + "photos/" + num("p%02d", k / kPerPhoto) + "/", num("img%05d.jpg", k), size, photo_id + k, 2);
    add(ROOT + "big/" + num("c%04d", k % kBig) + "/", num("copy%05d.jpg", k), size, photo_id + k, 2);
  }
  // The rest of big/: 10,000 pairs within the folder tree, then unique files.
  const int per_big_left = 20 + unique_per_big;
  for (int c = 0; c < kBig; ++c) {
    const std::string folder = ROOT + "big/" + num("c%04d", c) + "/";
    for (int i = 0; i < per_big_left; ++i) {
      if (i < 20) {
        // Ten pairs per folder: one copy here, the other in the next folder.
        if (i % 2 == 0) {
          add(folder, num("pair%03d.dat", i), 5000 + i, pair_id, 2);
          add(ROOT + "big/" + num("c%04d", (c + 1) % kBig) + "/", num("twin%03d.dat", i), 5000 + i, pair_id, 2);
          ++pair_id;
        }
        continue;
      }
      add(folder, num("u%04d.bin", i), 1000 + i, unique_id++, 1);
    }
  }
  for (int m = 0; m < misc_folders; ++m)
    for (int i = 0; i < kPerMisc; ++i)
      add(ROOT + "misc/" + num("m%04d", m) + "/", num("f%03d.txt", i), 200 + i, unique_id++, 1);
  db.execute("insert into target_path (pathname) values (?)", {ROOT + "big/"});
  db.execute("insert into target_path (pathname) values (?)", {ROOT + "photos/"});
  db.execute("insert into target_path (pathname) values (?)", {ROOT + "misc/"});
  db.commit();
}

void report(const char* what, double s, size_t n) { std::printf("%-52s %8.3f s  (%zu)\n", what, s, n); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The window's event turns, seen from a timer that is set again each time
// it runs: timers run only where the window processes its events (an
// `update`, the event loop), not where it only redraws.
struct TurnWatch {
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  double longest = 0;
  bool on = false;
  void turn() {
    const auto now = std::chrono::steady_clock::now();
    longest = std::max(longest, std::chrono::duration<double>(now - last).count());
    last = now;
  }
  void arm() {
    tk::after(1, [this] {
      if (!on) return;
      turn();
      arm();
    });
  }
  void start() {
    longest = 0;
    last = std::chrono::steady_clock::now();
    on = true;
    arm();
  }
  void stop() {
    turn();
    on = false;
  }
};

// Two marked folders one/ and two/ under ROOT, each with 50,000 pairs of
// copies: copy a in dNNN/, copy b in the next folder, 500 folders.
void fill_two_folders(store::Db& db, const std::string& ROOT) {
  auto opt = [](const std::optional<std::string>& s) { return s ? store::Value(*s) : store::kNoValue; };
  constexpr int kFolders = 500, kPairsPerFolder = 100;
  int64_t id = 5'000'000, rows = 0;
  for (const std::string top : {"one/", "two/"}) {
    for (int f = 0; f < kFolders; ++f) {
      for (int p = 0; p < kPairsPerFolder; ++p, ++id) {
        for (int copy = 0; copy < 2; ++copy) {
          const std::string folder = ROOT + top + num("d%03d", (f + copy) % kFolders) + "/";
          store::PathLevel pl = store::path_level(folder);
          db.execute(
              "insert into target_file (filename, pathname, pathnamel1, pathnamel2, pathnamel3, pathnamel4, "
              "hashchecksum, modifytime, filesize, dup_count, scan_tag) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {folder + num(copy ? "b%03d.dat" : "a%03d.dat", p), folder, opt(pl.l1), opt(pl.l2), opt(pl.l3),
               opt(pl.l4), digest(id), 1.6e9, int64_t{1000} + p * 7 + f, int64_t{2},
               std::string("2024-01-01 00:00:00")});
          if (++rows % 10000 == 0) db.commit();
        }
      }
    }
    db.execute("insert into target_path (pathname) values (?)", {ROOT + top});
  }
  db.commit();
}

// The window measurement (see the head of the file).
int window_bench(char* argv0, const std::string& base, int rounds) {
  const std::string home = base + "/window-home";
  const std::string data = home + "/岚舟重复文件清理";
  fs::create_directories(data);
  const std::string ROOT = home + "/lib/";
  {
    store::Db db(data + "/velmoratwinsweep.db");
    store::create_schema(db);
    if (store::as_int(db.query_one("select count(*) from target_file")[0]) == 0) fill_two_folders(db, ROOT);
    db.wait_for_checkpoint();
    db.execute("PRAGMA main.wal_checkpoint(TRUNCATE);");
  }
  setenv("HOME", home.c_str(), 1);
  store::state.dev_mode = 1;
  tk::dialogs().warning = [](const std::string& t, const std::string& m) {
    std::printf("box %s: %s\n", t.c_str(), m.c_str());
  };
  char* args[] = {argv0, nullptr};
  if (ui::start_up(1, args) != -1) return 1;
  tk::call({ui::main_notebook, "select", ui::cleanup_tab});
  tk::update();

  TurnWatch watch;
  std::vector<double> handler, longest;
  for (int r = 0; r < rounds; ++r) {
    const std::string folder = ROOT + (r % 2 ? "two/" : "one/");
    std::string item;
    for (const std::string& i : tk::tree_children(ui::main_folder_view))
      if (tk::tree_values(ui::main_folder_view, i).at(4) == folder) item = i;
    const auto t0 = std::chrono::steady_clock::now();
    watch.start();
    // The pick as a click makes it: the selection event runs the handler
    // from the event loop.
    tk::tree_selection_set(ui::main_folder_view, {item});
    tk::update();
    watch.stop();
    handler.push_back(seconds_since(t0));
    longest.push_back(watch.longest);
    std::printf("pick %d (%s): handler %.3f s, longest stretch without an event turn %.3f s, %zu rows listed\n", r + 1,
                folder.c_str(), handler.back(), longest.back(), tk::tree_children(ui::file_list_view).size());
  }
  std::printf("-- medians of %d picks\n", rounds);
  report("pick of a folder with 100,000 copies, handler", median(handler), static_cast<size_t>(rounds));
  report("longest stretch without an event turn", median(longest), static_cast<size_t>(rounds));
  tk::call({"destroy", ui::root_window});
  store::state.conn.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string base;
  bool window = false;
  int rounds = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--files" && i + 1 < argc) size_for(std::stoll(argv[++i]));
    else if (std::string(argv[i]) == "--window") window = true;
    else if (std::string(argv[i]) == "--rounds" && i + 1 < argc) rounds = std::max(1, std::stoi(argv[++i]));
    else base = argv[i];
  }
  const bool own_base = base.empty();
  if (own_base) {
    std::string tmpl = (fs::temp_directory_path() / "twinsweep-page3-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    base = tmpl;
  }
  fs::create_directories(base);
  base = platform::real_path(base);
  if (window) {
    const int rc = window_bench(argv[0], base, rounds);
    if (own_base) fs::remove_all(base);
    return rc;
  }
  const std::string db_file = base + "/bench.db";
  store::state.conn = std::make_unique<store::Db>(db_file);
  store::Db& db = *store::state.conn;
  store::create_schema(db);
  store::state.filesize_min = 0;
  const std::string ROOT = base + "/home/user/library/";  // deep enough for level-4 keys

  auto t0 = std::chrono::steady_clock::now();
  const bool filled = store::as_int(db.query_one("select count(*) from target_file")[0]) > 0;
  if (!filled) fill(db, ROOT);
  // The fill's log is copied back before the timings start, so that no
  // checkpoint of it runs beside them.
  db.wait_for_checkpoint();
  db.execute("PRAGMA main.wal_checkpoint(TRUNCATE);");
  const int64_t total = store::as_int(db.query_one("select count(*) from target_file")[0]);
  const int64_t dups = store::as_int(db.query_one("select count(*) from target_file where dup_count > 1")[0]);
  std::printf("database: %lld files, %lld duplicates, %s in %.1f s\n", static_cast<long long>(total),
              static_cast<long long>(dups), filled ? "used again" : "built", seconds_since(t0));

  Quiet q;
  std::vector<double> times[2][2];  // [cold, warm][home list, entering big/]
  for (int round = 1; round <= 3; ++round) {
    store::clear_folder_statistics(db);
    for (int warm = 0; warm <= 1; ++warm) {
      std::printf("-- %s statistics cache, round %d\n", warm ? "warm" : "cold", round);
      t0 = std::chrono::steady_clock::now();
      auto home = cleanup::master_home_folders(db);
      auto recs = cleanup::master_statistics(db, q, cleanup::master_start_text("main", home.size()), home,
                                             store::state.filesize_min, nullptr);
      cleanup::master_sort(*recs);
      times[warm][0].push_back(seconds_since(t0));
      report("home list", times[warm][0].back(), recs->size());

      t0 = std::chrono::steady_clock::now();
      auto children = cleanup::master_child_folders(db, ROOT + "big/", store::state.filesize_min);
      recs = cleanup::master_statistics(db, q, cleanup::master_start_text(ROOT + "big/", children.size()), children,
                                        store::state.filesize_min, nullptr);
      cleanup::master_sort(*recs);
      times[warm][1].push_back(seconds_since(t0));
      report("entering big/ (child folders)", times[warm][1].back(), recs->size());
    }
  }
  std::printf("-- medians of 3\n");
  report("home list, cold", median(times[0][0]), 3);
  report("home list, warm", median(times[1][0]), 3);
  report("entering big/, cold", median(times[0][1]), 3);
  report("entering big/, warm", median(times[1][1]), 3);

  const std::string main_folder = ROOT + "photos/";
  t0 = std::chrono::steady_clock::now();
  auto related = cleanup::related_folders(db, q, main_folder, store::state.filesize_min, nullptr);
  report("related folders of photos/ (10,000 duplicates)", seconds_since(t0), related->size());

  t0 = std::chrono::steady_clock::now();
  auto records = cleanup::file_list_query(db, main_folder, "", store::state.filesize_min);
  auto rows = cleanup::file_list_rows(records, main_folder, "");
  report("file list of photos/ (query and groups)", seconds_since(t0), rows.size());

  const std::string rel = related->front().key;
  t0 = std::chrono::steady_clock::now();
  auto rel_rows = cleanup::file_list_rows(cleanup::file_list_query(db, main_folder, rel, store::state.filesize_min),
                                          main_folder, rel);
  report("file list of photos/ with a related folder", seconds_since(t0), rel_rows.size());

  if (getenv("DISPLAY")) {
    tk::init(argv[0]);
    tk::call({"ttk::treeview", ".tv", "-columns", tk::Obj(tk::Words{"c1", "c2"}), "-show", "headings"});
    t0 = std::chrono::steady_clock::now();
    for (auto& r : rows) tk::tree_insert(".tv", {r.display, r.path}, std::to_string(r.row_id));
    tk::update();
    report("file list of photos/ into a tree view", seconds_since(t0), rows.size());
  }
  store::state.conn.reset();
  if (own_base) fs::remove_all(base);
  return 0;
}
