// Times page 2's scan button in the real window: the program's start-up in
// this process (HOME in a temporary folder, no counter fetches), one marked
// folder selected on page 2, then the button invoked as a click does, first
// into a new database and then once more with nothing changed. Every status
// text is stamped as it is set, so the time splits into the command's parts:
// the stages, page 3's home list, page 2's list, the final text. Needs a
// display (xvfb-run). Lines starting with "RESULT" are for the scripts.
//
//   window_scan_bench --tree DIR       an existing tree (scan_bench --generate)
//   window_scan_bench --files N ...    a tree generated for the run (tree_gen options of scan_bench)
#include <stdlib.h>
#include <unistd.h>

#include <tcl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/tree_gen.h"
#include "counter/counter.h"
#include "platform/file_io.h"
#include "platform/platform.h"
#include "scan/scan_tag.h"
#include "store/db.h"
#include "store/store.h"
#include "ui/app.h"
#include "ui/pages/page2/page2.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/tk/tk.h"
#include "ui/status_log.h"
#include "ui/widget_names.h"

namespace {

using Clock = std::chrono::steady_clock;

// One status text or log entry and when it was set.
struct Stamp {
  Clock::time_point at;
  std::string text;
};
std::vector<Stamp> stamps;
int64_t log_entries = 0;

double between(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The parts of one press, from the status texts that open them. A part runs
// from the text that opens it to the text that opens the next, so the
// window's event processing after a text counts to the part the text
// belongs to. Prints them and the time of the four stages together (RESULT
// <run>_stages), against which the rest is what the window adds.
void print_parts(const std::string& run, Clock::time_point t0, Clock::time_point t1, const std::string& prefix) {
  struct Part {
    std::string name;
    Clock::time_point from;
    bool stage() const { return name.rfind("stage", 0) == 0; }
  };
  std::vector<Part> parts{{"before the first text", t0}};
  int home_lists = 0;
  bool recounted = false;
  for (const Stamp& s : stamps) {
    const std::string& t = s.text;
    std::string name;
    if (has(t, "正在统计 main ")) {
      if (has(t, "已完成。") || has(t, "完成率")) continue;
      name = "page 3 home list " + std::to_string(++home_lists) +
             (recounted ? " (after the final text)" : " (before the recount)");
    } else if (t == prefix + "4/4  已完成。") {
      name = "final text to the end";
    } else if (has(t, "4/4 正在重置")) {
      name = "stage 4 recount";
      recounted = true;
    } else if (has(t, "4/4 重复文件数量更新完成。")) {
      name = "page 2 list and buttons";
    } else if (t == prefix || has(t, "没有文件需要校验")) {
      if (parts.back().name == "stage 3 digests") continue;
      name = "stage 3 digests";
    } else if (has(t, "1/4 ") && parts.back().name == "before the first text") {
      name = "stages 1+2 walk and record";
    } else {
      continue;
    }
    parts.push_back({name, s.at});
  }
  double stages = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Clock::time_point end = i + 1 < parts.size() ? parts[i + 1].from : t1;
    const double s = between(parts[i].from, end);
    std::printf("  %-44s %7.3f s\n", parts[i].name.c_str(), s);
    if (parts[i].stage()) stages += s;
  }
  std::printf("  %-44s %7.3f s, the rest %.3f s (%.2fx the stages)\n", "the four stages", stages,
              between(t0, t1) - stages, between(t0, t1) / stages);
  std::printf("  %-44s %7zu\n", "status texts", stamps.size());
  std::printf("RESULT %s_stages %.6f\n", run.c_str(), stages);
}

// Presses the scan button as a click does and waits until the window is idle
// again; returns the command's time (the idle processing after it is printed).
double press_scan(const std::string& run, const std::string& folder) {
  stamps.clear();
  log_entries = 0;
  const Clock::time_point t0 = Clock::now();
  tk::call({ui::scan_button, "invoke"});
  const Clock::time_point t1 = Clock::now();
  tk::update();
  const Clock::time_point t2 = Clock::now();
  const double s = between(t0, t1);
  std::printf("%s: %.3f s, then %.3f s until idle; %lld log entries\n", run.c_str(), s, between(t1, t2),
              static_cast<long long>(log_entries));
  print_parts(run, t0, t1, "扫描 " + folder + " -> ");
  std::printf("RESULT %s %.6f\n", run.c_str(), s);
  return s;
}

// A rescan within the second of the scan before it waits for a free tag; a
// user is not that quick, so the wait stays out of the time.
void wait_for_fresh_second() {
  while (!store::conn()
              .query("select 1 from target_file where scan_tag = ? limit 1",
                     {scan::scan_tag_text(scan::scan_clock().now())})
              .empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// What one status text costs the window's thread, shown as the window shows
// it and, for comparison, with Tk's full update (which also waits for the
// display server's answer) and with Tcl's one-event loop (which waits for
// Tcl's notifier thread at every call). Medians of 3 rounds of 1000 texts.
void print_turn_costs(const std::string& folder) {
  auto text = [&](int i) {
    return "扫描 " + folder + " -> 3/4 生成校验码，已校验" + std::to_string(i * 37) + "个文件";
  };
  struct Way {
    const char* key;
    std::function<void(const std::string&)> show;
    std::vector<double> ms;
  };
  std::vector<Way> ways{
      {"status_text_ms", [](const std::string& t) { ui::show_status(t); }, {}},
      {"status_text_update_ms",
       [](const std::string& t) {
         tk::set_var(ui::status_var, t);
         tk::update();
       },
       {}},
      {"status_text_one_event_loop_ms",
       [](const std::string& t) {
         tk::set_var(ui::status_var, t);
         while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT) != 0) {
         }
       },
       {}},
  };
  for (int round = 0; round < 3; ++round)
    for (Way& w : ways) {
      const Clock::time_point t0 = Clock::now();
      for (int i = 0; i < 1000; ++i) w.show(text(i));
      w.ms.push_back(between(t0, Clock::now()));  // s per 1000 = ms per text
    }
  for (Way& w : ways) {
    std::sort(w.ms.begin(), w.ms.end());
    std::printf("RESULT %s %.4f\n", w.key, w.ms[1]);
  }
}

void usage() {
  std::puts(
      "window_scan_bench (--tree DIR | --files N [--dup-share S] [--size-mix M] [--depth D] [--fanout F] [--seed N])\n"
      "                  [--turn-costs]\n"
      "Starts the window in this process (HOME in a temporary folder; needs a display, e.g. xvfb-run -a),\n"
      "marks and selects the tree's folder on page 2 and presses the scan button twice: a first scan into\n"
      "a new database (RESULT window_first) and an unchanged rescan (RESULT window_unchanged), each split\n"
      "into its parts by its status texts. --turn-costs then times one status text three ways.");
}

}  // namespace

int main(int argc, char** argv) {
  bench::TreeSpec spec;
  std::string tree_dir;
  bool generate = false, turn_costs = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--tree") tree_dir = next();
    else if (a == "--files") spec.files = std::stoll(next()), generate = true;
    else if (a == "--dup-share") spec.dup_share = std::stod(next());
    else if (a == "--size-mix") spec.sizes = bench::parse_size_mix(next());
    else if (a == "--depth") spec.depth = std::stoi(next());
    else if (a == "--fanout") spec.fanout = std::stoi(next());
    else if (a == "--seed") spec.seed = std::stoull(next());
    else if (a == "--turn-costs") turn_costs = true;
    else {
      usage();
      return a == "--help" ? 0 : 2;
    }
  }
  if (tree_dir.empty() && !generate) {
    usage();
    return 2;
  }

  const std::string work = platform::real_path(bench::make_temp_folder("twinsweep-window-bench"));
  if (tree_dir.empty()) tree_dir = bench::make_tree(work + "/tree", spec).root;
  const std::string folder = platform::real_path(tree_dir) + platform::kPathSeparator;
  const std::string home = work + "/home";
  platform::make_dir(home);
  setenv("HOME", home.c_str(), 1);
  store::state.dev_mode = 1;
  tk::Dialogs& dialogs = tk::dialogs();
  dialogs.warning = [](const std::string& t, const std::string& m) {
    std::fprintf(stderr, "warning: %s: %s\n", t.c_str(), m.c_str());
  };
  dialogs.info = [](const std::string& t, const std::string& m) {
    std::fprintf(stderr, "info: %s: %s\n", t.c_str(), m.c_str());
  };

  std::string exe = platform::real_path("/proc/self/exe");
  char* args[] = {exe.data(), nullptr};
  if (ui::start_up(1, args) != -1) {
    std::fprintf(stderr, "start-up failed: %s\n", ui::app.system_fail_msg.c_str());
    return 1;
  }
  tk::create_command("bench_on_status", [](const tk::Words&) {
    stamps.push_back({Clock::now(), tk::get_var(ui::status_var)});
  });
  tk::call({"trace", "add", "variable", ui::status_var, "write", "bench_on_status"});
  tk::create_command("bench_on_log", [](const tk::Words&) { ++log_entries; });
  tk::call({"trace", "add", "variable", ui::log_count_var, "write", "bench_on_log"});

  // The folder marked and selected on page 2, the page the user is on.
  store::conn().execute("insert into target_path (pathname) values (?)", {folder});
  store::conn().commit();
  tk::call({ui::main_notebook, "select", ui::scan_tab});
  ui::reload_marked_list();
  for (const std::string& item : tk::tree_children(ui::marked_view))
    if (tk::tree_values(ui::marked_view, item).at(7) == folder) tk::tree_selection_set(ui::marked_view, {item});
  tk::update();

  press_scan("window_first", folder);
  // The next press comes a moment later, once the log the scan wrote is
  // copied back in the background, as in scan_bench.
  store::conn().wait_for_checkpoint();
  wait_for_fresh_second();
  press_scan("window_unchanged", folder);

  if (turn_costs) print_turn_costs(folder);

  counter::shut_down();
  tk::shutdown();
  store::state.conn.reset();
  bench::remove_tree(work);
  return 0;
}
