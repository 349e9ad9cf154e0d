// Start-up sequence: process, paths, the guarded data phase, the main window
// with its pages, the initial fills, the ready status and the run counter;
// then the event loop.
#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/environment.h"
#include "platform/file_io.h"
#include "platform/path_state.h"
#include "platform/platform.h"
#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page5/page5.h"
#include "counter/counter.h"
#include "store/writer_database_lock.h"
#include "store/error_text.h"
#include "store/schema.h"
#include "store/settings.h"
#include "store/stop_request.h"
#include "store/write_blocker.h"
#include "ui/counter_watch.h"
#include "ui/failure_sink.h"
#include "ui/status_log.h"
#include "store/store.h"
#include "store/writer_lock_file.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/app.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/pages/pages.h"
#include "ui/pages/refresh.h"
#include "ui/widgets.h"
#include "ui/window_close.h"

extern const std::string donation_str;  // generated from resources/velmoradonate.gif

namespace ui {

App app;
Fonts fonts;

namespace {

// Use the script libraries in `tcl` and `tk` beside the executable, but only
// when they are there and TCL_LIBRARY is not set. Otherwise Tcl finds its
// own: on Linux the system's, and in the unpacked Windows program
// `lib\tcl8.6` and `lib\tk8.6`, one folder above the executable's `bin\`,
// where Tcl and Tk look for them themselves.
void use_bundled_tcl_library() {
  if (platform::environment_variable("TCL_LIBRARY")) return;
  std::string dir = platform::executable_folder();
  std::string tcl = platform::join(dir, "tcl");
  if (!platform::is_dir(tcl)) return;
  platform::set_environment_variable("TCL_LIBRARY", tcl);
  platform::set_environment_variable("TK_LIBRARY", platform::join(dir, "tk"));
}

// Standard Base64 to bytes; false when the text is not valid Base64.
bool base64_decode(const std::string& text, std::string& out) {
  if (text.size() % 4 != 0) return false;
  out.assign(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock counts the padding as zero bytes.
  size_t pad = 0;
  for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && pad < 2; --i) ++pad;
  out.resize(static_cast<size_t>(n) - pad);
  return true;
}

// Another program holds the database's lock past the busy timeout: the
// database is sound, so the advice is to close that program, never to
// delete the file.
std::string database_in_use_text() {
  return "数据库正被其他程序使用！\n请关闭正在使用 " + app.db_file + " 的程序（例如另一个本软件窗口）后再启动。";
}
std::string database_initial_failed_text() {
  return "数据库初始失败！\n请删除 " + app.velmora_file_path + " 目录下的数据文件。";
}
// A sound database that cannot be written: the box names the cause, and
// never advises deleting the file.
std::string database_blocked_text(store::WriteBlocker blocker) {
  switch (blocker) {
    case store::WriteBlocker::read_only_file_system:
      return "数据库无法写入：数据目录位于只读文件系统。\n请将 " + app.velmora_file_path +
             " 所在的文件系统改为可写后再启动。";
    case store::WriteBlocker::disk_full:
      return "数据库无法写入：磁盘已满。\n请在 " + app.velmora_file_path + " 所在的磁盘上释放空间后再启动。";
    case store::WriteBlocker::permission:
    case store::WriteBlocker::none: break;
  }
  return "数据库无法写入：没有写入权限。\n请检查 " + app.velmora_file_path + " 目录及其中数据文件的写入权限。";
}
// The schema step's failure: another program's lock, a damaged file (the
// only case where deleting it helps), a cause the user can remove, or
// the reason of SQLite's code.
std::string schema_failed_text(const store::DbError& e) {
  if (store::is_lock_conflict(e)) return database_in_use_text();
  if (store::is_damaged_database(e)) return database_initial_failed_text();
  const store::WriteBlocker blocker = store::database_write_blocker(store::conn(), e);
  if (blocker != store::WriteBlocker::none) return database_blocked_text(blocker);
  // SQLite's own words went to standard error with the statement.
  return "数据库初始失败！\n" + store::sqlite_text(e.code());
}

// The data phase. Stops at the first failed guarded step, whose message is
// kept in system_fail_msg; every other failure throws and ends start-up.
void run_data_phase() {
  // Data folder (one level; the home folder itself is never created).
  if (!platform::is_dir(app.velmora_file_path) && !platform::make_dir(app.velmora_file_path)) {
    app.system_fail_msg = "无法创建数据目录！\n请检查 " + app.user_file_path + " 目录的写入权限。";
    return;
  }
  // Writing operations of every window on this data folder share its lock.
  store::set_writer_lock_file(platform::join(app.velmora_file_path, "velmoratwinsweep.lock"));
  // Connection; one that cannot be opened ends start-up, with the box when
  // permissions, a read-only file system or a full disk are the cause.
  try {
    store::state.conn = std::make_unique<store::Db>(app.db_file, store::state.busy_timeout);
  } catch (const store::DbError& e) {
    const store::WriteBlocker blocker = store::database_write_blocker(app.db_file, e.code(), 0);
    if (blocker == store::WriteBlocker::none) throw;
    std::fprintf(stderr, "twinsweep: open: %s\n", e.what());
    app.system_fail_msg = database_blocked_text(blocker);
    return;
  }
  // Cursor: only when the file exists now.
  if (!platform::exists(app.db_file)) {
    app.system_fail_msg = "无法创建数据文件！\n请检查 " + app.db_file + " 的写入权限。";
    return;
  }
  // Donation picture, rewritten at every start.
  std::string gif;
  errno = 0;
  if (!base64_decode(donation_str, gif) || !platform::write_file(app.donate_file, gif)) {
    const int err = errno;
    // On a read-only file system or a full disk no permission would help:
    // the box names the cause, as the schema step would.
    if (platform::on_read_only_file_system(app.velmora_file_path))
      app.system_fail_msg = database_blocked_text(store::WriteBlocker::read_only_file_system);
    else if (platform::is_disk_full_error(err))
      app.system_fail_msg = database_blocked_text(store::WriteBlocker::disk_full);
    else app.system_fail_msg = "无法创建数据文件！\n请检查 " + app.velmora_file_path + " 目录的写入权限。";
    return;
  }
  // Schema. A file that SQLite could open for reading only would pass it
  // when its tables exist, and fail every write after.
  if (store::conn().read_only()) {
    app.system_fail_msg = database_blocked_text(store::read_only_cause(store::conn()));
    return;
  }
  try {
    store::create_schema(store::conn());
  } catch (const store::DbError& e) {
    std::fprintf(stderr, "twinsweep: schema: %s\n", e.what());
    app.system_fail_msg = schema_failed_text(e);
    return;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "twinsweep: schema: %s\n", e.what());
    app.system_fail_msg = database_initial_failed_text();
    return;
  }
  // Probe: the database answers a query on target_path with these
  // three columns; a failure ends start-up before any window shows.
  store::conn().query(" select pathname, markedtime, finishedtime from target_path limit 1 ");
  // Page 1's folders.
  page1.current_path.clear();
  page1.current_content_path.clear();
  // Settings (and, for a new database, the first-run page). Another
  // program's lock found here is the same message as at the schema step.
  try {
    store::load_settings(store::conn());
  } catch (const store::DbError& e) {
    if (!store::is_lock_conflict(e)) throw;
    std::fprintf(stderr, "twinsweep: settings: %s\n", e.what());
    app.system_fail_msg = database_in_use_text();
    return;
  }
  // The log of an earlier run copied back, so the file's size shows the data.
  store::checkpoint_quietly(store::conn());
}

int start_up_steps(int argc, char** argv) {
  // Toolkit libraries, then Tcl and Tk in this process.
  store::clear_stop_request();
  use_bundled_tcl_library();
  tk::init(argc > 0 ? argv[0] : "twinsweep");
  // dev_mode is the build switch already held by the store.
  // The real system's name; the layout block is used on every system.
  app.systemtype = platform::systemtype();
  // Program folder, found through the running executable.
  app.program_dir = platform::executable_folder();
  // Fonts (the other constants are compile-time values).
  choose_fonts();
  // Paths.
  app.system_fail_msg.clear();
  app.user_file_path = platform::real_path(platform::home_folder());
  app.velmora_file_path = platform::real_path(platform::join(app.user_file_path, "岚舟重复文件清理"));
  app.db_file = platform::join(app.velmora_file_path, "velmoratwinsweep.db");
  app.donate_file = platform::join(app.velmora_file_path, "velmoradonate.gif");
  // The settings load may start the first-run fetch, whose
  // outcome the window takes from its event loop.
  install_counter_watch();
  run_data_phase();
  // Main window and notebook; closing it from here on ends the program.
  build_main_window();
  install_window_close();
  // Failure check: the one message start-up ever shows.
  if (!app.system_fail_msg.empty()) {
    // Map the main window first, so that the box stands above it even
    // where no window manager raises it (idle tasks only, no user events).
    tk::call({"update", "idletasks"});
    tk::showwarning("系统错误", app.system_fail_msg);
    tk::call({"destroy", root_window});
    return 1;
  }
  // Status bar, and the background-error handler that writes into it.
  build_status_bar();
  install_failure_sink();
  // Pages, in the order 1, 2, 3, 5, 4, 6.
  build_page1();
  build_page2();
  build_page3_folders();
  build_page3_files();
  build_page5_settings();
  build_page5_donation();
  build_page4();
  build_page6();
  fit_fixed_width_captions(main_notebook);
  // Initial fills.
  show_folder_tree(app.user_file_path);
  show_content_list(app.user_file_path);
  refresh_after_recount();
  show_db_info();
  // Ready.
  show_status(std::string("准备就绪！"));
  // Run counter, in the background: its result is not used, it never
  // fails start-up and the window does not wait for it.
  counter::start_run_fetch();
  return -1;
}

}  // namespace

namespace {
// A start-up that stopped on an unexpected failure says so in the same box
// as the guarded steps, with the reason in Chinese, when Tk is up to show
// it; the English detail goes to standard error.
void show_startup_failure(const std::string& detail, const std::string& reason) {
  std::fprintf(stderr, "twinsweep: start-up failed: %s\n", detail.c_str());
  try {
    tk::showwarning("系统错误", "启动失败！\n" + reason);
    tk::call({"destroy", root_window});
  } catch (const std::exception&) {
    // No interpreter or no window: standard error is all there is.
  }
}
}  // namespace

int start_up(int argc, char** argv) {
  try {
    return start_up_steps(argc, argv);
  } catch (const store::OperationStopped&) {
    // Closed while start-up filled the pages.
    return 0;
  } catch (const std::exception& e) {
    show_startup_failure(e.what(), store::error_text(e));
  } catch (...) {
    show_startup_failure("an exception of unknown type", store::kUnknownErrorText);
  }
  return 1;
}

int twinsweep_main(int argc, char** argv) {
  int rc = start_up(argc, argv);
  if (rc == -1) {
    // Runs until the main window is closed with the frame's close button
    // (an operation running then has ended at its commit point) or is
    // destroyed.
    tk::main_loop(store::stop_requested);
    rc = 0;
  }
  try {
    destroy_main_window();
  } catch (const std::exception&) {
    // No interpreter: nothing left to destroy.
  }
  // A fetch that hangs does not hold the program's end.
  counter::shut_down();
  // The database closed here, not at some point of the static teardown.
  store::state.conn.reset();
  return rc;
}

}  // namespace ui
