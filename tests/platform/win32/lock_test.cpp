// The writer lock between processes: a second holder is refused at once and
// still reads the holder's label; the lock goes with its holder's process.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/environment.h"
#include "platform/lock_file.h"
#include "tests/platform/win32/win_fixture.h"

// platform::LockFile in full: windows.h has a LockFile of its own.
using Lock = platform::LockFile;
using win_test::path_exists;
using win_test::WinFileTest;

namespace {

const char kChildPath[] = "TS_LOCK_CHILD_PATH";

// Waits up to ten seconds for the file to appear.
bool wait_for(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    if (path_exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The holder's side, run by the test below in a second process of this
// program: takes the lock, says so, and keeps it until told to let go.
TEST(LockChild, HoldsTheLockUntilReleased) {
  const std::optional<std::string> path = platform::environment_variable(kChildPath);
  if (!path) GTEST_SKIP() << "run by LockAcrossProcesses only";
  Lock lock(*path, "holder in the child");
  ASSERT_EQ(lock.state(), Lock::State::held);
  HANDLE ready =
      CreateFileW(win_test::wide(*path + ".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  CloseHandle(ready);
  EXPECT_TRUE(wait_for(*path + ".release"));
}

// Starts this program again with only the holder's test; the command line
// is fixed text and the program's own path.
HANDLE start_holder(const std::string& lock_path) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring cmd = L"\"" + std::wstring(exe) + L"\" --gtest_filter=LockChild.HoldsTheLockUntilReleased";
  platform::set_environment_variable(kChildPath, lock_path);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const BOOL ok = CreateProcessW(exe, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableW(L"TS_LOCK_CHILD_PATH", nullptr);
  _wputenv_s(L"TS_LOCK_CHILD_PATH", L"");
  if (!ok) return nullptr;
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

TEST_F(WinFileTest, LockAcrossProcesses) {
  const std::string path = tmp / "写入锁.lock";
  HANDLE child = start_holder(path);
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(wait_for(path + ".ready"));
  {
    const auto t0 = std::chrono::steady_clock::now();
    Lock refused(path, "second");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));  // no waiting
    EXPECT_EQ(refused.state(), Lock::State::held_elsewhere);
    EXPECT_EQ(refused.holder_label(), "holder in the child");
  }
  tmp.write("写入锁.lock.release", "");
  ASSERT_EQ(WaitForSingleObject(child, 20000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(child, &code);
  CloseHandle(child);
  EXPECT_EQ(code, 0u);
  Lock after(path, "after");
  EXPECT_EQ(after.state(), Lock::State::held);
}

TEST_F(WinFileTest, LockGoesWithAKilledHolder) {
  const std::string path = tmp / "killed.lock";
  HANDLE child = start_holder(path);
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(wait_for(path + ".ready"));
  EXPECT_EQ(Lock(path, "x").state(), Lock::State::held_elsewhere);
  TerminateProcess(child, 9);
  WaitForSingleObject(child, 20000);
  CloseHandle(child);
  // The system releases a dead process's locks shortly after it ends.
  Lock::State state = Lock::State::held_elsewhere;
  for (int i = 0; i < 100 && state != Lock::State::held; ++i) {
    Lock again(path, "new holder");
    state = again.state();
    if (state != Lock::State::held) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(state, Lock::State::held);
}

TEST_F(WinFileTest, LockWithinOneProcessAndWithoutAFolder) {
  const std::string path = tmp / "one.lock";
  {
    Lock first(path, "first holder");
    ASSERT_EQ(first.state(), Lock::State::held);
    Lock second(path, "second");
    EXPECT_EQ(second.state(), Lock::State::held_elsewhere);
    EXPECT_EQ(second.holder_label(), "first holder");
  }
  // The new holder's label replaces a longer one entirely.
  {
    Lock again(path, "x");
    ASSERT_EQ(again.state(), Lock::State::held);
    EXPECT_EQ(Lock(path, "y").holder_label(), "x");
  }
  EXPECT_EQ(Lock(tmp / "no folder\\x.lock", "z").state(), Lock::State::unavailable);
}

}  // namespace
