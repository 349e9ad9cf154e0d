// Paths, drives, times, error numbers and the environment on Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <regex>

#include "platform/dir_list.h"
#include "platform/environment.h"
#include "platform/file_access.h"
#include "platform/file_io.h"
#include "platform/path_state.h"
#include "platform/platform.h"
#include "platform/win32/error_map.h"
#include "platform/win32/file_time.h"
#include "platform/win32/wide.h"
#include "tests/platform/win32/win_fixture.h"

using platform::FileStatus;
using platform::FileTime;
using platform::Links;
using win_test::wide;
using win_test::WinFileTest;

namespace {

TEST(WinDrives, LettersWhoseRootExists) {
  const std::vector<std::string> drives = platform::drives();
  // The list has to hold an entry before the loop below means anything: with no drives, its checks
  // would pass without running.
  ASSERT_FALSE(drives.empty());
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
  EXPECT_NE(std::find(drives.begin(), drives.end(), "C:"), drives.end());
  for (const std::string& d : drives) {
    SCOPED_TRACE(d);
    // An entry is the letter and colon alone. Windows reads a bare "C:" as the current folder on
    // that drive, so file calls need drive_root to add the backslash.
    ASSERT_TRUE(std::regex_match(d, std::regex("[A-Z]:")));
    EXPECT_EQ(platform::drive_root(d), d + "\\");
    EXPECT_TRUE(platform::is_dir(platform::drive_root(d)));
  }
  EXPECT_EQ(platform::drive_root("D:\\"), "D:\\");
  EXPECT_FALSE(platform::list_dir("C:\\").empty());
  EXPECT_EQ(platform::win32::long_path("C:\\a/b\\..\\c"), L"\\\\?\\C:\\a\\c");
  // For a share, the two leading backslashes give way to \\?\UNC\, as the prefix cannot simply be
  // put in front of them.
  EXPECT_EQ(platform::win32::long_path("\\\\srv\\share\\x"), L"\\\\?\\UNC\\srv\\share\\x");
  EXPECT_EQ(platform::win32::long_path("NUL"), L"\\\\.\\NUL");
  EXPECT_EQ(platform::kPathSeparator, "\\");
  EXPECT_EQ(platform::systemtype(), "Windows");
}

TEST(WinPathText, NamesJoinsAndNormalForms) {
  // A root is its own parent, so a loop that climbs with dir_name has to stop when the path no
  // longer changes, not when it is empty. Only a bare name such as "b" gives the empty text.
  const std::pair<std::string, std::string> dirs[] = {
      {"C:\\a\\b", "C:\\a"}, {"C:\\a", "C:\\"},
      {"C:\\", "C:\\"},      {"b", ""},
      {"a/b", "a"},          {"\\\\srv\\share\\a", "\\\\srv\\share\\"},
  };
  for (const auto& [in, want] : dirs) EXPECT_EQ(platform::dir_name(in), want) << in;
  const std::pair<std::string, std::string> bases[] = {{"C:\\a\\b", "b"}, {"C:\\", ""}, {"b", "b"}, {"a/b", "b"}};
  for (const auto& [in, want] : bases) EXPECT_EQ(platform::base_name(in), want) << in;
  EXPECT_EQ(platform::join("C:\\a", "b"), "C:\\a\\b");
  EXPECT_EQ(platform::join("C:\\", "b"), "C:\\b");
  // A second part with its own drive replaces the first one; gluing them would give C:\a\D:\b,
  // which names nothing.
  EXPECT_EQ(platform::join("C:\\a", "D:\\b"), "D:\\b");
  EXPECT_EQ(platform::join("", "b"), "b");
  // In the first case "." goes, the doubled backslash counts once and c is cancelled by "..", so
  // C:\a\b\d is left. A ".." at the root stays at the root.
  const std::pair<std::string, std::string> abs[] = {
      {"C:\\a\\.\\b\\\\c\\..\\d", "C:\\a\\b\\d"},
      {"C:/a/b/", "C:\\a\\b"},
      {"C:\\..", "C:\\"},
      {"C:\\", "C:\\"},
  };
  for (const auto& [in, want] : abs) EXPECT_EQ(platform::abs_path(in), want) << in;
}

TEST_F(WinFileTest, RealPathKeepsTheMissingTailAndLongPathsWork) {
  tmp.mkdir("目录");
  // The temporary folder may be spelled with a short name or in another case, so the expected
  // values are built on its resolved form and not on tmp.path().
  const std::string real = platform::real_path(tmp.path());
  EXPECT_EQ(platform::real_path(tmp / "目录"), real + "\\目录");
  // The part that exists is resolved and 缺少\x, which does not exist, is appended as it stands.
  EXPECT_EQ(platform::real_path(tmp / "目录\\..\\目录\\缺少\\x"), real + "\\目录\\缺少\\x");
  EXPECT_EQ(platform::real_path("C:\\"), "C:\\");
  // Folders deeper than the old 260-character limit.
  std::string deep = tmp.path();
  // Each round adds 31 characters, 372 in all, so the path passes 300 however short the temporary
  // folder's own path is. Each single name stays well below the 255-character limit for one part.
  for (int i = 0; i < 12; ++i) {
    deep += "\\" + std::string(30, static_cast<char>('a' + i));
    ASSERT_TRUE(platform::make_dir(deep)) << errno;
  }
  ASSERT_GT(deep.size(), 300u);
  ASSERT_TRUE(platform::write_file(deep + "\\文件", "deep"));
  EXPECT_TRUE(platform::is_file(deep + "\\文件"));
  // The substr cuts the temporary folder's own spelling off, so what is left can be put behind its
  // resolved form.
  EXPECT_EQ(platform::real_path(deep + "\\文件"), real + deep.substr(tmp.path().size()) + "\\文件");
  errno = 0;
  EXPECT_FALSE(platform::make_dir(deep));
  EXPECT_EQ(errno, EEXIST);
}

TEST_F(WinFileTest, WorkingFolderAndProgramFolder) {
  // The working folder belongs to the whole process. It must be put back before the temporary
  // folder is removed, since Windows does not delete a folder that is some process's current one.
  const std::string old = platform::current_dir();
  platform::change_dir(tmp.mkdir("工作"));
  EXPECT_EQ(platform::current_dir(), tmp / "工作");
  // Neither x nor y exists here: abs_path works on the text and the working folder alone.
  EXPECT_EQ(platform::abs_path("x\\..\\y"), tmp / "工作\\y");
  platform::change_dir(old);
  EXPECT_THROW(platform::change_dir(tmp / "missing"), std::system_error);
  wchar_t exe[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  const std::string exe_path = platform::win32::to_utf8(exe, n);
  EXPECT_EQ(platform::executable_folder(), platform::real_path(platform::dir_name(exe_path)));
  EXPECT_TRUE(platform::is_file(platform::executable_folder() + "\\" + platform::base_name(exe_path)));
}

// FILETIME's 100 ns ticks and the interface's seconds and nanoseconds.
TEST_F(WinFileTest, TimesRoundTripExactly) {
  // The fractions are multiples of 100 ns, so no case loses anything in the ticks. {-1, 999999900}
  // is one tick before 1970: seconds round down and the fraction stays positive, where plain
  // division would give 0 and -100. The last case is the start of 1601, tick 0.
  const FileTime cases[] = {
      {0, 0}, {1200000002, 987654300}, {1611389109, 100}, {-1, 999999900}, {4102444800, 0}, {-11644473600, 0},
  };
  for (const FileTime& t : cases) {
    SCOPED_TRACE(std::to_string(t.sec) + "." + std::to_string(t.nsec));
    EXPECT_EQ(platform::win32::file_time_of(platform::win32::ticks_of(t)), t);
  }
  // The round trip would also pass with the same wrong offset in both directions, so this fixes
  // it: 11644473600 seconds from 1601 to 1970, times 10,000,000 ticks.
  EXPECT_EQ(platform::win32::ticks_of({0, 0}).QuadPart, 116444736000000000LL);
  // A written time reads back the same, in one status and the next.
  const std::string f = tmp.write("t", "x");
  const FileTime access = win_test::recent_access_time();
  win_test::set_times(f, access, {1200000002, 987654300});
  FileStatus one, two;
  ASSERT_TRUE(platform::status_of_path(f, Links::follow, one));
  ASSERT_TRUE(platform::status_of_path(f, Links::no_follow, two));
  EXPECT_EQ(one.mtime, (FileTime{1200000002, 987654300}));
  EXPECT_EQ(one.atime, access);
  EXPECT_EQ(platform::mtime_seconds(one), platform::mtime_seconds(two));
}

TEST(WinErrors, WindowsCodesMapToTheNearestErrno) {
  // Several codes share one errno, so the mapping cannot be turned back. A drive that is not ready
  // counts as a missing file, and a number outside the table, here 99999, becomes EIO.
  const std::pair<unsigned long, int> errors[] = {
      {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_DISK_FULL, ENOSPC},
      {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_WRITE_PROTECT, EROFS},
      {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
      {ERROR_SHARING_VIOLATION, EBUSY},
      {ERROR_LOCK_VIOLATION, EBUSY},
      {ERROR_ALREADY_EXISTS, EEXIST},
      {ERROR_FILE_EXISTS, EEXIST},
      {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
      {ERROR_NOT_SAME_DEVICE, EXDEV},
      {ERROR_DIRECTORY, ENOTDIR},
      {ERROR_INVALID_NAME, EINVAL},
      {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
      {ERROR_NOT_READY, ENOENT},
      {99999, EIO},
  };
  for (const auto& [win, err] : errors) EXPECT_EQ(platform::win32::errno_of_error(win), err) << win;
  const std::pair<uint32_t, int> statuses[] = {
      {0xC0000034u, ENOENT},   // STATUS_OBJECT_NAME_NOT_FOUND
      {0xC000003Au, ENOENT},   // STATUS_OBJECT_PATH_NOT_FOUND
      {0xC0000035u, EEXIST},   // STATUS_OBJECT_NAME_COLLISION
      {0xC0000022u, EACCES},   // STATUS_ACCESS_DENIED
      {0xC00000BAu, EISDIR},   // STATUS_FILE_IS_A_DIRECTORY
      {0xC0000103u, ENOTDIR},  // STATUS_NOT_A_DIRECTORY
      {0xC00000D4u, EXDEV},    // STATUS_NOT_SAME_DEVICE
      {0xC000007Fu, ENOSPC},   // STATUS_DISK_FULL
      {0xC0000043u, EBUSY},    // STATUS_SHARING_VIOLATION
  };
  // A status is a signed 32-bit number and failures have the top bit set: 0xC0000034 arrives as
  // -1073741772. The table keeps the unsigned spelling, hence the cast.
  for (const auto& [st, err] : statuses)
    EXPECT_EQ(platform::win32::errno_of_status(static_cast<int32_t>(st)), err) << std::hex << st;
  // SQLite's system error on Windows is a Windows code.
  EXPECT_EQ(platform::errno_of_system_error(ERROR_ACCESS_DENIED), EACCES);
  EXPECT_EQ(platform::errno_of_system_error(ERROR_DISK_FULL), ENOSPC);
  // Zero means no error and stays zero; it must not fall through to EIO like an unknown code.
  EXPECT_EQ(platform::errno_of_system_error(0), 0);
  EXPECT_TRUE(platform::is_disk_full_error(ENOSPC));
  EXPECT_FALSE(platform::is_disk_full_error(EACCES));
}

TEST_F(WinFileTest, FailedCallsSetTheErrno) {
  const std::string f = tmp.write("f", "x");
  FileStatus st;
  // errno is cleared before each call, so that a value left by an earlier failure cannot satisfy
  // the check.
  errno = 0;
  EXPECT_FALSE(platform::status_of_path(tmp / "missing", Links::follow, st));
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_FALSE(platform::status_of_path(tmp / "missing\\deeper", Links::no_follow, st));
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_FALSE(platform::open_folder(f));
  EXPECT_EQ(errno, ENOTDIR);
  const platform::FileHandle dir = platform::open_folder(tmp.path());
  errno = 0;
  EXPECT_FALSE(platform::status_in(dir, "missing", Links::no_follow, st));
  EXPECT_EQ(errno, ENOENT);
  // Another program's file opened without sharing: busy.
  HANDLE excl = CreateFileW(wide(f).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(excl, INVALID_HANDLE_VALUE);
  errno = 0;
  EXPECT_FALSE(platform::open_for_reading_no_follow(f));
  EXPECT_EQ(errno, EBUSY);
  CloseHandle(excl);
  // The same open works once the exclusive handle is closed, so the refusal came from the sharing
  // mode and not from the file.
  EXPECT_TRUE(platform::open_for_reading_no_follow(f));
  EXPECT_EQ(platform::write_permission_error(f), 0);
  EXPECT_FALSE(platform::on_read_only_file_system(f));
  ASSERT_TRUE(SetFileAttributesW(wide(f).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(platform::write_permission_error(f), EACCES);
  // The attribute is on the file alone; its folder still accepts writes.
  EXPECT_EQ(platform::write_permission_error(tmp.path()), 0);
}

TEST(WinEnvironment, VariablesHomeAndCase) {
  platform::set_environment_variable("TS_WIN_TEST", "值 😀");
  EXPECT_EQ(platform::environment_variable("TS_WIN_TEST"), "值 😀");
  // Windows and the C runtime each keep a copy of the environment, and getenv reads the runtime's.
  const char* crt = std::getenv("TS_WIN_TEST");  // the C runtime's copy agrees
  ASSERT_NE(crt, nullptr);
  // Setting an empty value removes the variable, so it then reads as absent and not as empty text.
  platform::set_environment_variable("TS_WIN_TEST", "");
  EXPECT_FALSE(platform::environment_variable("TS_WIN_TEST"));
  const std::optional<std::string> profile = platform::environment_variable("USERPROFILE");
  platform::set_environment_variable("USERPROFILE", "C:\\用户\\测试");
  EXPECT_EQ(platform::home_folder(), "C:\\用户\\测试");
  platform::set_environment_variable("USERPROFILE", "");
  EXPECT_FALSE(platform::home_folder().empty());  // the known folder instead
  if (profile) platform::set_environment_variable("USERPROFILE", *profile);
  // 中 has no case and comes back unchanged. U+10400 takes two UTF-16 units, D801 DC00, and becomes
  // D801 DC28.
  const std::pair<char32_t, char32_t> lower[] = {{U'A', U'a'},
                                                 {U'Ä', U'ä'},
                                                 {U'Ω', U'ω'},
                                                 {U'中', U'中'},
                                                 {U'\U00010400', U'\U00010428'}};  // Deseret, a surrogate pair
  for (const auto& [in, want] : lower) EXPECT_EQ(platform::lower_case(in), want) << static_cast<uint32_t>(in);
}

// The target is one argument to ShellExecuteW: a missing one is reported,
// and shell syntax in it starts nothing.
TEST_F(WinFileTest, DesktopOpenerReportsAMissingTarget) {
  // A shell given the target below would run the echo and create this file, so its absence shows
  // that none did.
  const std::string marker = tmp / "injected";
  EXPECT_FALSE(platform::open_with_desktop(tmp / "不存在 & echo x > \"" + marker + "\""));
  EXPECT_FALSE(win_test::path_exists(marker));
}

TEST(WinLocalTime, TextInTheLocalZone) {
  platform::set_environment_variable("TZ", "UTC0");
  _tzset();
  EXPECT_EQ(platform::local_time_text(1611389109), "2021-01-23 08:05:09");
  // The sign in TZ is the opposite of the usual one: -8 means eight hours ahead of UTC, so
  // 08:05:09 becomes 16:05:09. The runtime takes the change up at _tzset.
  platform::set_environment_variable("TZ", "CST-8");
  _tzset();
  EXPECT_EQ(platform::local_time_text(1611389109), "2021-01-23 16:05:09");
  // TZ is removed from both copies of the environment, or later tests in this process would run
  // eight hours ahead.
  SetEnvironmentVariableW(L"TZ", nullptr);
  _wputenv_s(L"TZ", L"");
  _tzset();
  EXPECT_TRUE(std::regex_match(platform::local_time_text(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

}  // namespace
