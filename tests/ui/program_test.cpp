// The built program itself under the virtual X server: it starts, shows its
// window, and ends with exit code 0 when the window is closed; without one
// of its guide pictures it ends with exit code 1; started and closed beside a
// first window, it leaves that window's database log alone.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include <tcl.h>

#include "platform/platform.h"
#include "store/db.h"
#include "store/store.h"
#include "tests/ui/app_fixture.h"
#include "ui/app.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/pages/page2/page2_widgets.h"
#include "tests/support/box_turn.h"
#include "tests/support/temp_dir.h"
#include "store/db.h"
#include "store/schema.h"

// Xlib last: its macros (Bool, Status, True ...) would clash with the test
// framework's headers; they are undefined again below.
#include <X11/Xlib.h>

using namespace ui;

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A child process started with an argument vector, its standard output and
// error in files.
struct Child {
  pid_t pid = -1;
  int status = 0;
  bool exited = false;

  Child(const std::vector<std::string>& argv, const std::string& home, const std::string& cwd,
        const std::string& out_file, const std::string& err_file) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("HOME=", 0) != 0) env.emplace_back(*e);
    if (!home.empty()) env.push_back("HOME=" + home);
    std::vector<char*> envp, args;
    for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
  }

  // True once the child has ended; waits up to the given time.
  bool wait_for_exit(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!exited) {
      pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        exited = true;
        break;
      }
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }

  int exit_code() const { return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

  ~Child() {
    if (pid > 0 && !exited) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The window ids that xdotool finds with the given search options.
std::vector<unsigned long> find_windows(const TempDir& tmp, const std::vector<std::string>& options) {
  std::string out = tmp / "xdotool.out";
  std::vector<std::string> argv{"/usr/bin/xdotool", "search"};
  argv.insert(argv.end(), options.begin(), options.end());
  Child search(argv, "", tmp.path(), out, tmp / "xdotool.err");
  std::vector<unsigned long> ids;
  if (search.pid < 0 || !search.wait_for_exit(10s)) return ids;
  std::istringstream in(read_file(out));
  for (unsigned long id; in >> id;) ids.push_back(id);
  return ids;
}

// Waits until a window matching the options shows or the program ends. The
// limit is generous: with the whole suite running beside it (and more so in
// the sanitizer build) a start has been seen to take over a minute.
std::vector<unsigned long> wait_for_window(const TempDir& tmp, Child& program,
                                           const std::vector<std::string>& options) {
  std::vector<unsigned long> found;
  auto end = std::chrono::steady_clock::now() + 180s;
  while (found.empty() && std::chrono::steady_clock::now() < end && !program.wait_for_exit(0ms)) {
    found = find_windows(tmp, options);
    if (found.empty()) std::this_thread::sleep_for(100ms);
  }
  return found;
}

// What a window manager's close button does: a WM_DELETE_WINDOW message.
// Xlib is the toolkit's own dependency, reached here without linking it.
bool send_wm_delete(unsigned long window) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  auto open_display = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto intern_atom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x11, "XInternAtom"));
  auto send_event = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(x11, "XSendEvent"));
  auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XFlush"));
  auto close_display = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
  if (!open_display || !intern_atom || !send_event || !flush || !close_display) return false;
  Display* d = open_display(nullptr);
  if (!d) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = intern_atom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(intern_atom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  Status ok = send_event(d, window, False, NoEventMask, &ev);
  flush(d);
  close_display(d);
  return ok != 0;
}

#undef Bool
#undef Status
#undef True
#undef False

const std::string built_program = std::string(TS_BUILD_DIR) + "/twinsweep";

// A start-up that stops shows the system-error box where there is a display;
// closes it, so that the program can end.
// The close goes again while the box is still there: a box found the moment
// it maps may not take its close yet (seen in the slower sanitizer build).
void close_error_box(TempDir& tmp, Child& program) {
  if (!getenv("DISPLAY")) return;
  auto box = wait_for_window(tmp, program, {"--classname", "^__tk__messagebox$"});
  ASSERT_EQ(1u, box.size()) << "no system-error box";
  const auto end = std::chrono::steady_clock::now() + 180s;
  while (!box.empty() && std::chrono::steady_clock::now() < end) {
    ASSERT_TRUE(send_wm_delete(box[0]));
    if (program.wait_for_exit(5s)) return;
    box = find_windows(tmp, {"--classname", "^__tk__messagebox$"});
  }
}

}  // namespace

// The program as built, started from another folder, with its own (real)
// build settings: the counter fetches of an unconfigured build go to
// unreachable addresses and must not keep it from starting or ending.
TEST(Program, StartsShowsItsWindowAndEndsWithZeroWhenClosed) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  TempDir tmp;
  std::string home = tmp.mkdir("home");
  BoxTurn turn;  // the other programs of this name show their window too
  Child program({built_program}, home, tmp.path(), tmp / "out.txt", tmp / "err.txt");
  ASSERT_GT(program.pid, 0);

  auto found = wait_for_window(tmp, program, {"--classname", "^twinsweep$"});
  ASSERT_FALSE(program.exited) << "ended early with " << program.exit_code() << ": " << read_file(tmp / "err.txt");
  ASSERT_EQ(1u, found.size()) << "no window of the program";
  // The window shows while the pages are built; let start-up reach the
  // event loop before closing it.
  std::this_thread::sleep_for(2s);
  ASSERT_TRUE(send_wm_delete(found[0]));
  ASSERT_TRUE(program.wait_for_exit(180s)) << "still running after its window was closed";
  EXPECT_EQ(0, program.exit_code()) << read_file(tmp / "err.txt");
  EXPECT_TRUE(platform::is_file(database_file(home)));
  EXPECT_TRUE(platform::is_file(data_folder(home) + "/velmoradonate.gif"));
}

namespace {
// Runs xdotool with the given words and waits for it.
bool xdotool(const TempDir& tmp, const std::vector<std::string>& words) {
  std::vector<std::string> argv{"/usr/bin/xdotool"};
  argv.insert(argv.end(), words.begin(), words.end());
  Child run(argv, "", tmp.path(), tmp / "xdotool.out", tmp / "xdotool.err");
  const bool ok = run.pid > 0 && run.wait_for_exit(10s) && run.exit_code() == 0;
  if (!ok) std::cerr << "xdotool failed: " << read_file(tmp / "xdotool.err") << "\n";
  return ok;
}
// A left click at a point of the window, in the window's own coordinates,
// on a display of the test's own (OwnDisplay); the window is raised first.
bool click_at(const TempDir& tmp, unsigned long window, int x, int y) {
  const std::string id = std::to_string(window);
  const bool ok = xdotool(
      tmp, {"windowraise", id, "mousemove", "--window", id, std::to_string(x), std::to_string(y), "click", "1"});
  std::this_thread::sleep_for(500ms);
  return ok;
}
}  // namespace

namespace {
// An X server of the test's own for the tests that click at fixed points of
// the window: on the shared display the windows of the tests running beside
// them can be raised over that point between the raise and the click.
struct OwnDisplay {
  pid_t pid = -1;
  std::string shared;

  OwnDisplay() {
    if (const char* d = getenv("DISPLAY")) shared = d;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> argv{"/usr/bin/Xvfb", "-displayfd", fd,   "-screen", "0",
                                  "1280x1024x24",  "-nolisten",  "tcp"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (pid > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  bool ready() const { return pid > 0 && getenv("DISPLAY") && shared != getenv("DISPLAY"); }
  ~OwnDisplay() {
    if (!shared.empty()) setenv("DISPLAY", shared.c_str(), 1);
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};
}  // namespace

// The window closed while a scan reads huge files: the program ends within
// moments with 0, as after an idle close, and leaves a sound database with
// what the scan had committed (its files recorded, no digest yet); nothing
// runs on invisibly holding the database.
TEST(Program, ClosingTheWindowDuringAScanEndsTheProgramAtOnce) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  if (!platform::is_file("/usr/bin/xdotool")) GTEST_SKIP() << "no xdotool";
  OwnDisplay display;
  ASSERT_TRUE(display.ready()) << "no X server of the test's own";
  TempDir tmp;
  std::string home = tmp.mkdir("home");
  const std::string big = tmp.mkdir("home/big") + "/";
  // Sparse: many seconds of hashing, no room taken on the disk.
  for (int i = 0; i < 8; ++i) {
    std::ofstream(big + "f" + std::to_string(i)).close();
    fs::resize_file(big + "f" + std::to_string(i), std::uintmax_t{4} << 30);
  }
  fs::create_directories(data_folder(home));
  {
    store::Db db(database_file(home));
    store::create_schema(db);
    db.execute("insert into target_path (pathname) values (?)", {big});
    db.commit();
  }
  BoxTurn turn;
  Child program({built_program}, home, tmp.path(), tmp / "out.txt", tmp / "err.txt");
  ASSERT_GT(program.pid, 0);
  auto found = wait_for_window(tmp, program, {"--classname", "^twinsweep$"});
  ASSERT_EQ(1u, found.size()) << read_file(tmp / "err.txt");
  std::this_thread::sleep_for(2s);
  // Page 2's tab, the marked folder's row, the scan button (the fixed layout).
  ASSERT_TRUE(click_at(tmp, found[0], 160, 12));
  ASSERT_TRUE(click_at(tmp, found[0], 300, 91));
  ASSERT_TRUE(click_at(tmp, found[0], 663, 37));
  std::this_thread::sleep_for(1500ms);
  ASSERT_FALSE(program.wait_for_exit(0ms));

  ASSERT_TRUE(send_wm_delete(found[0]));
  const auto closed = std::chrono::steady_clock::now();
  ASSERT_TRUE(program.wait_for_exit(30s)) << "still running after its window was closed";
  EXPECT_LT(std::chrono::steady_clock::now() - closed, 2500ms);
  EXPECT_EQ(0, program.exit_code()) << read_file(tmp / "err.txt");

  store::Db db(database_file(home));
  EXPECT_EQ("ok", store::as_text(db.query_one("pragma integrity_check")[0]));
  EXPECT_EQ(8, store::as_int(db.query_one("select count(*) from target_file")[0])) << "the scan did not run";
  EXPECT_EQ(0, store::as_int(db.query_one("select count(*) from target_file where hashchecksum is not null")[0]));
}

// A failed guarded step in the real program: the toolkit's own warning box
// shows and waits; closing it ends the program with 1.
TEST(Program, GuardedFailureShowsTheWarningBoxAndEndsWithOne) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  TempDir tmp;
  std::string home = tmp.mkdir("home");
  tmp.write("home/岚舟重复文件清理", "a file in the data folder's place");
  BoxTurn turn;
  Child program({built_program}, home, tmp.path(), tmp / "out.txt", tmp / "err.txt");
  ASSERT_GT(program.pid, 0);
  auto box = wait_for_window(tmp, program, {"--classname", "^__tk__messagebox$"});
  ASSERT_EQ(1u, box.size()) << read_file(tmp / "err.txt");
  EXPECT_FALSE(program.wait_for_exit(300ms)) << "must wait for the box to be closed";
  ASSERT_TRUE(send_wm_delete(box[0]));
  ASSERT_TRUE(program.wait_for_exit(180s));
  EXPECT_EQ(1, program.exit_code());
  EXPECT_FALSE(platform::exists(database_file(home)));
}

TEST(Program, MissingGuidePictureEndsStartUpWithOne) {
  TempDir tmp;
  std::string home = tmp.mkdir("home");
  std::string bin = tmp.mkdir("bin");
  // A copy of the program beside a guide folder that lacks FE.gif; another
  // name, so that no window search mistakes it for the program above.
  std::string exe = bin + "/twinsweep-guide-check";
  fs::copy_file(built_program, exe);
  fs::create_directories(bin + "/guide");
  for (const char* name : {"FA.gif", "FB.gif", "FC.gif", "FD.gif"})
    fs::copy_file(std::string(TS_BUILD_DIR) + "/guide/" + name, bin + "/guide/" + name);
  BoxTurn turn;
  Child program({exe}, home, tmp.path(), tmp / "out.txt", tmp / "err.txt");
  ASSERT_GT(program.pid, 0);
  close_error_box(tmp, program);
  ASSERT_TRUE(program.wait_for_exit(180s));
  EXPECT_EQ(1, program.exit_code());
  EXPECT_NE(std::string::npos, read_file(tmp / "err.txt").find("FE.gif")) << read_file(tmp / "err.txt");
}

// Script libraries beside the program are used when they are there and
// TCL_LIBRARY is unset; a TCL_LIBRARY of the environment is left alone. The
// folder here holds an init.tcl that ends the process with 7, so its use
// shows in the exit code; the program without it gets as far as its guide
// pictures (FE.gif is missing) and ends with 1.
TEST(Program, TclFolderBesideTheProgramIsUsedOnlyWithoutTclLibrary) {
  Tcl_FindExecutable("program_test");
  Tcl_Interp* ip = Tcl_CreateInterp();
  ASSERT_EQ(TCL_OK, Tcl_Init(ip));
  const std::string system_library = Tcl_GetVar(ip, "tcl_library", TCL_GLOBAL_ONLY);
  Tcl_DeleteInterp(ip);

  const struct {
    const char* tcl_library;  // nullptr: unset
    int exit_code;
  } cases[] = {{nullptr, 7}, {"", 7}, {system_library.c_str(), 1}};
  for (auto& c : cases) {
    TempDir tmp;
    std::string home = tmp.mkdir("home");
    std::string bin = tmp.mkdir("bin");
    std::string exe = bin + "/twinsweep-tcl-check";
    fs::copy_file(built_program, exe);
    fs::copy(std::string(TS_BUILD_DIR) + "/guide", bin + "/guide");
    fs::remove(bin + "/guide/FE.gif");
    tmp.write("bin/tcl/init.tcl", "exit 7\n");
    if (c.tcl_library) setenv("TCL_LIBRARY", c.tcl_library, 1);
    else unsetenv("TCL_LIBRARY");
    BoxTurn turn;
    Child program({exe}, home, tmp.path(), tmp / "out.txt", tmp / "err.txt");
    unsetenv("TCL_LIBRARY");
    ASSERT_GT(program.pid, 0);
    if (c.exit_code == 1) close_error_box(tmp, program);
    ASSERT_TRUE(program.wait_for_exit(180s));
    EXPECT_EQ(c.exit_code, program.exit_code())
        << (c.tcl_library ? c.tcl_library : "(unset)") << ": " << read_file(tmp / "err.txt");
  }
}

namespace {

// One line of text through a pipe between the test and its first window.
void tell(int fd, const std::string& line) { (void)!write(fd, (line + "\n").data(), line.size() + 1); }
// The next line from the pipe; "" when none comes within the limit.
std::string next_line(int fd, std::chrono::seconds limit) {
  std::string line;
  const auto end = std::chrono::steady_clock::now() + limit;
  for (char c = 0; std::chrono::steady_clock::now() < end;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return "";
}

// Selects the row of a tree view whose value `column` is `value`, and lets
// its selection handler run.
bool select_row(const std::string& tv, size_t column, const std::string& value) {
  for (const std::string& item : tk::tree_children(tv))
    if (tk::tree_values(tv, item).at(column) == value) {
      tk::tree_selection_set(tv, {item});
      tk::update();
      return true;
    }
  return false;
}
void invoke(const std::string& button) {
  tk::call({button, "invoke"});
  tk::update();
}

// The first window, in a child process: the real start-up, then page 1 and
// page 2 as a user works them. Page 1 goes up to the home folder's parent,
// marks the home folder (which holds the data folder) and page 2 scans it;
// once told, page 1 marks the folder `later` beside it. Every step ends with
// a line on `out`.
void first_window(const std::string& home, const std::string& later, int in, int out) {
  setenv("HOME", home.c_str(), 1);
  store::state.dev_mode = 1;
  tk::Dialogs& d = tk::dialogs();
  d.warning = d.info = [out](const std::string& t, const std::string& m) { tell(out, "box " + t + ": " + m); };
  std::string exe = platform::real_path("/proc/self/exe");
  char* argv[] = {exe.data(), nullptr};
  if (start_up(1, argv) != -1) return tell(out, "start-up failed");
  invoke(folder_up_button);
  if (!select_row(content_view, 0, platform::base_name(home))) return tell(out, "no row for the home folder");
  invoke(mark_button);
  if (!select_row(marked_view, 7, home + "/")) return tell(out, "the home folder is not marked");
  invoke(scan_button);
  tell(out, "scanned " + std::to_string(store::as_int(store::conn().query_one("select count(*) from target_file")[0])));
  if (next_line(in, 300s) != "mark") return;
  if (!select_row(content_view, 0, platform::base_name(later))) return tell(out, "no row for the later folder");
  invoke(mark_button);
  tell(out, "marked");
  for (;;) pause();  // until killed
}

// The files of the data folder that a process holds open after they were
// deleted: what another process's last close of the database unlinks.
std::vector<std::string> deleted_data_files(pid_t pid) {
  std::vector<std::string> out;
  for (auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code ec;
    const std::string target = fs::read_symlink(fd.path(), ec).string();
    if (target.find("岚舟重复文件清理") != std::string::npos && target.find("(deleted)") != std::string::npos)
      out.push_back(target);
  }
  return out;
}

}  // namespace

// The home folder, data folder and all, scanned in a first window; a second
// window started and closed on the same data folder; then a folder marked in
// the first window, which is killed. The scan read none of the database's
// files, so the first window kept its locks on them: the second window's
// close found the database in use and left its log alone, and the marking
// survives the kill.
TEST(Program, SecondWindowClosedAfterAScanOfTheDataFolderLeavesTheFirstWindowsLogAlone) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no X server";
  TempDir tmp;
  const std::string home = platform::real_path(tmp.mkdir("home"));
  const std::string later = platform::real_path(tmp.mkdir("later"));
  tmp.write("home/a.txt", "same");
  tmp.write("home/sub/b.txt", "same");
  int to_child[2], from_child[2];
  ASSERT_EQ(0, pipe(to_child));
  ASSERT_EQ(0, pipe(from_child));
  const pid_t first = fork();
  if (first == 0) {
    close(to_child[1]);
    close(from_child[0]);
    first_window(home, later, to_child[0], from_child[1]);
    _exit(0);
  }
  ASSERT_GT(first, 0);
  close(to_child[0]);
  close(from_child[1]);
  struct KillFirst {
    pid_t pid;
    ~KillFirst() {
      if (pid <= 0) return;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } kill_first{first};

  const std::string scanned = next_line(from_child[0], 300s);
  ASSERT_EQ(0u, scanned.rfind("scanned ", 0)) << scanned;
  // Two files, the donation picture and nothing of the database's.
  EXPECT_EQ("scanned 3", scanned);
  {
    BoxTurn turn;
    Child second({built_program}, home, tmp.path(), tmp / "out.txt", tmp / "err.txt");
    ASSERT_GT(second.pid, 0);
    auto found = wait_for_window(tmp, second, {"--classname", "^twinsweep$"});
    ASSERT_EQ(1u, found.size()) << "no window of the second program: " << read_file(tmp / "err.txt");
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(send_wm_delete(found[0]));
    ASSERT_TRUE(second.wait_for_exit(180s));
    EXPECT_EQ(0, second.exit_code()) << read_file(tmp / "err.txt");
  }
  EXPECT_EQ(std::vector<std::string>{}, deleted_data_files(first));
  EXPECT_TRUE(platform::is_file(database_file(home) + "-wal"));

  tell(to_child[1], "mark");
  ASSERT_EQ("marked", next_line(from_child[0], 60s));
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  kill_first.pid = 0;
  close(to_child[1]);
  close(from_child[0]);

  store::Db after(database_file(home));
  std::vector<std::string> marked;
  for (const store::Row& r : after.query("select pathname from target_path order by pathname"))
    marked.push_back(store::as_text(r[0]));
  EXPECT_EQ((std::vector<std::string>{home + "/", later + "/"}), marked);
}
