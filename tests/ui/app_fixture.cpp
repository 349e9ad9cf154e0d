// Start-up fixtures for window tests.
#include "counter/counter.h"
#include "tests/ui/app_fixture.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/environment.h"
#include "platform/platform.h"
#include "store/store.h"
#include "ui/tk/tk.h"
#include "ui/app.h"

using namespace ui;

namespace {
// The running test program's own path, as the system gives it.
std::string own_executable() {
#ifdef _WIN32
  wchar_t buf[32768];
  const DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
  // The first call only measures and the second fills the string. Because n is passed as the
  // length, no terminating null is counted, so out holds exactly the path's UTF-8 bytes.
  const int len = WideCharToMultiByte(CP_UTF8, 0, buf, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(len), '\0');
  WideCharToMultiByte(CP_UTF8, 0, buf, static_cast<int>(n), out.data(), len, nullptr, nullptr);
  return out;
#else
  return platform::real_path("/proc/self/exe");
#endif
}
}  // namespace

void StartupTest::SetUp() {
  // The home folder: HOME on Linux, USERPROFILE on Windows.
  platform::set_environment_variable("HOME", home.path());
  platform::set_environment_variable("USERPROFILE", home.path());
  store::state.dev_mode = 1;
  tk::Dialogs& d = tk::dialogs();
  // Copy the real dialogs before replacing them: the handlers below capture this fixture, so
  // TearDown must put the copy back before the fixture is destroyed.
  saved_dialogs_ = d;
  d.warning = [this](const std::string& t, const std::string& m) { warnings.emplace_back(t, m); };
  d.info = [this](const std::string& t, const std::string& m) { infos.emplace_back(t, m); };
  d.yesno = [this](const std::string& t, const std::string& m) {
    questions.emplace_back(t, m);
    // Read when the question is asked, so a test can change the answer after SetUp.
    return answer_yes;
  };
  d.choose_directory = [this](const tk::Words& options) {
    chooser_options.clear();
    for (const tk::Obj& o : options) chooser_options.push_back(o.str());
    return chosen_directory;
  };
}

int StartupTest::start() {
  // A named local, because argv[0] points into its buffer for the whole call.
  std::string exe = own_executable();
  char* argv[] = {exe.data(), nullptr};
  return start_up(1, argv);
}

void StartupTest::pump() { tk::update(); }

void StartupTest::TearDown() {
  // Leave nothing behind for a next start-up in the same process (when the
  // test program runs without CTest).
  tk::dialogs() = saved_dialogs_;
  counter::shut_down();
  tk::shutdown();
  store::state.conn.reset();
  app = App{};
  try {
    // Step out of the home folder, which is deleted only after TearDown; Windows cannot remove a
    // current directory.
    platform::change_dir(platform::kPathSeparator == "/" ? "/" : "C:\\");
  } catch (const std::system_error&) {
  }
}

void AppTest::SetUp() {
  StartupTest::SetUp();
  before_start_up();
  // A failed ASSERT in before_start_up() returns only from that function, so it is checked here
  // before starting.
  if (HasFatalFailure()) return;
  ASSERT_EQ(-1, start());
}

std::string data_folder(const std::string& home) { return home + platform::kPathSeparator + "岚舟重复文件清理"; }
std::string database_file(const std::string& home) {
  return data_folder(home) + platform::kPathSeparator + "velmoratwinsweep.db";
}

void StartupTest::click_row(const std::string& tv, const std::string& item, int times, const std::string& state) {
  tk::call({tv, "see", item});
  pump();
  // Tk gives an empty box for a row out of view, hence the scroll and pump first.
  auto box = tk::call({tv, "bbox", item}).elements();
  if (box.size() != 4u) {
    ADD_FAILURE() << "row " << item << " of " << tv << " is not visible";
    return;
  }
  // The box is x, y, width, height: with y 40 and height 20 the click lands at 50, mid-row.
  const long long x = box[0].integer() + 5, y = box[1].integer() + box[3].integer() / 2;
  for (int i = 0; i < times; ++i) {
    tk::Words press{"event", "generate", tv, "<ButtonPress-1>", "-x", x, "-y", y};
    if (!state.empty()) press.insert(press.end(), {"-state", state});
    tk::call(press);
    tk::call({"event", "generate", tv, "<ButtonRelease-1>", "-x", x, "-y", y});
    pump();
  }
}

void StartupTest::press(const std::string& button) {
  // This only queues the click; the handler runs inside pump(), before press() returns.
  tk::call({"after", "idle", button, "invoke"});
  pump();
}
