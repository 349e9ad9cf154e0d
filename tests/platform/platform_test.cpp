// The POSIX platform layer: paths, links, home, time texts, the program's
// folder and the desktop opener.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>
#include <tuple>

#include "platform/platform.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the body with the working folder changed, and changes it back.
class ScopedCwd {
 public:
  // old_ is set in the initialiser list, before the body leaves that folder; read any later it
  // would name the new one.
  explicit ScopedCwd(const std::string& dir) : old_(platform::current_dir()) { platform::change_dir(dir); }
  ~ScopedCwd() { platform::change_dir(old_); }

 private:
  std::string old_;
};

// Expected paths are built as base plus a suffix and compared with resolved ones, so the temporary
// folder's own path must contain no link.
class Paths : public FileTest {
 protected:
  void SetUp() override {
    base = tmp.path();
    tmp.write("dir/sub/file", "x");
    fs::create_directory_symlink(base + "/dir", base + "/link");  // absolute target
    fs::create_directory_symlink("dir/sub", base + "/rel");       // relative target
    fs::create_symlink(base + "/link", base + "/chain");          // a link to a link
    fs::create_symlink("/nonexistent-twinsweep/target", base + "/dangling");
    // The two links name each other, so resolving either never reaches an entry. A link may be
    // made before its target exists, which lets loop1 come first.
    fs::create_symlink("loop2", base + "/loop1");
    fs::create_symlink("loop1", base + "/loop2");
  }
  std::string base;
};

TEST_F(Paths, RealPathResolvesLinksAsFarAsThePathExists) {
  // Both columns are appended to base, so "" stands for base itself. In "/rel/../missing/x", rel
  // becomes dir/sub, ".." leads to dir, and the tail that does not exist is kept as text:
  // /dir/missing/x. In "/link/missing/../sub" the ".." cancels the missing name again.
  const std::pair<std::string, std::string> cases[] = {
      {"/dir", "/dir"},
      {"/dir/", "/dir"},
      {"/link", "/dir"},
      {"/link/sub/file", "/dir/sub/file"},
      {"/rel/file", "/dir/sub/file"},
      {"/chain/sub", "/dir/sub"},
      {"/link/..", ""},  // the link is resolved before ".." applies
      {"/rel/../..", ""},
      {"/missing/x/y", "/missing/x/y"},
      {"/link/missing/../sub", "/dir/sub"},
      {"/rel/../missing/x", "/dir/missing/x"},  // ".." after a link, with a missing tail
      {"/./dir/./missing/./y", "/dir/missing/y"},
      {"/dir//sub/./file", "/dir/sub/file"},
  };
  for (const auto& [in, want] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(platform::real_path(base + in), base + want);
  }
  // A dangling link is still followed: the result is its target, although nothing exists there.
  EXPECT_EQ(platform::real_path(base + "/dangling"), "/nonexistent-twinsweep/target");
  EXPECT_EQ(platform::real_path("/"), "/");
  // A loop cannot be resolved; the call still returns a path.
  EXPECT_NO_THROW(platform::real_path(base + "/loop1/x"));
}

TEST_F(Paths, RelativePathsAreTakenAgainstTheWorkingFolder) {
  // The folder is entered through the link, yet current_dir must report the real one. The guard
  // ends with the test body, before the fixture and its temporary folder go.
  ScopedCwd cwd(base + "/link");
  EXPECT_EQ(platform::current_dir(), base + "/dir");
  EXPECT_EQ(platform::real_path("sub"), base + "/dir/sub");
  EXPECT_EQ(platform::real_path("."), base + "/dir");
  // An empty path means the working folder, just as "." does.
  EXPECT_EQ(platform::real_path(""), base + "/dir");
  EXPECT_EQ(platform::abs_path("x/../y"), base + "/dir/y");
  EXPECT_THROW(platform::change_dir(base + "/missing"), std::system_error);
}

TEST_F(Paths, AbsPathNormalisesWithoutResolvingLinks) {
  // At the root ".." has nowhere to go and is dropped: "/a/../.." becomes "/" after the first ".."
  // and stays there. None of these paths needs to exist.
  const std::pair<std::string, std::string> cases[] = {
      {"/a/./b//c/../d", "/a/b/d"}, {"/..", "/"}, {"/a/../..", "/"}, {"/", "/"}, {"/a/b/", "/a/b"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(platform::abs_path(in), want) << in;
  EXPECT_EQ(platform::abs_path(base + "/link/.."), base);  // lexical: the link stays unresolved
}

TEST_F(Paths, KindsOfEntries) {
  // All three questions follow links: a link to a folder is a folder, and a link whose target is
  // missing does not exist.
  struct Case {
    const char* rel;
    bool exists, dir, file;
  };
  const Case cases[] = {
      {"/dir", true, true, false},        {"/dir/sub/file", true, false, true}, {"/link", true, true, false},
      {"/dangling", false, false, false}, {"/nothing", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rel);
    const std::string p = base + c.rel;
    EXPECT_EQ(platform::exists(p), c.exists);
    EXPECT_EQ(platform::is_dir(p), c.dir);
    EXPECT_EQ(platform::is_file(p), c.file);
  }
}

TEST(PathText, NamesJoinsAndDrives) {
  // The base name is whatever follows the last separator, so a trailing one gives an empty name.
  const std::pair<std::string, std::string> bases[] = {{"/a/b", "b"}, {"/a/b/", ""}, {"b", "b"}, {"/", ""}};
  for (const auto& [in, want] : bases) EXPECT_EQ(platform::base_name(in), want) << in;
  // A bare name has no folder part, and join leaves "b" alone after an empty first part, so
  // splitting and joining "b" gives it back.
  const std::pair<std::string, std::string> dirs[] = {{"/a/b", "/a"}, {"/a", "/"}, {"b", ""}, {"/", "/"}};
  for (const auto& [in, want] : dirs) EXPECT_EQ(platform::dir_name(in), want) << in;
  EXPECT_EQ(platform::join("/a", "b"), "/a/b");
  EXPECT_EQ(platform::join("/a/", "b"), "/a/b");
  // An absolute second part replaces the first instead of being appended.
  EXPECT_EQ(platform::join("/a", "/b"), "/b");
  EXPECT_EQ(platform::join("", "b"), "b");
  EXPECT_EQ(platform::kPathSeparator, "/");
  EXPECT_EQ(platform::drives(), std::vector<std::string>{"/"});
  EXPECT_EQ(platform::drive_root("/"), "/");
}

TEST(Home, FromTheEnvironmentElseThePasswordEntry) {
  TempDir tmp;
  {
    ScopedEnv home("HOME", tmp.path());
    EXPECT_EQ(platform::home_folder(), tmp.path());
  }
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  // HOME set but empty counts the same as HOME not set: both fall back to the password entry.
  for (const std::optional<std::string>& value : {std::optional<std::string>(""), std::optional<std::string>()}) {
    ScopedEnv home("HOME", value);
    EXPECT_EQ(platform::home_folder(), pw->pw_dir);
  }
}

TEST(LocalTime, TextInTheLocalZone) {
  {
    ScopedEnv tz("TZ", "UTC0");
    // localtime_r need not look at TZ by itself, so the C library is told to read the changed
    // variable.
    tzset();
    EXPECT_EQ(platform::local_time_text(0), "1970-01-01 00:00:00");
    EXPECT_EQ(platform::local_time_text(1611389109), "2021-01-23 08:05:09");
  }
  {
    // POSIX zone texts give what must be added to local time to reach UTC, so a minus sign means
    // east: 08:05:09 UTC becomes 16:05:09.
    ScopedEnv tz("TZ", "CST-8");  // eight hours east of UTC
    tzset();
    EXPECT_EQ(platform::local_time_text(1611389109), "2021-01-23 16:05:09");
  }
  // The guards have put TZ back by now; without this call the C library could keep the eight-hour
  // zone for later tests.
  tzset();
  EXPECT_TRUE(std::regex_match(platform::local_time_text(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

TEST(Executable, FolderOfTheRunningProgram) {
  // The build folder goes through real_path because the program's folder is expected with its
  // links resolved. The next check ties the test binary to the name platform_tests directly in
  // that folder.
  EXPECT_EQ(platform::executable_folder(), platform::real_path(TS_BUILD_DIR));
  EXPECT_TRUE(platform::is_file(platform::executable_folder() + "/platform_tests"));
}

TEST(Desktop, OpenerGetsTheTargetAsOneArgumentWithoutAShell) {
  TempDir tmp;
  const std::string out = tmp / "args";
  // The script writes the argument count and the first argument to a temporary name and then
  // renames it, so the output file is complete as soon as it exists. It calls mv by its full path
  // because PATH will hold only the bin folder.
  const std::string opener = tmp.write("bin/xdg-open",
                                       "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$OPENER_OUT.tmp\"\n"
                                       "/bin/mv \"$OPENER_OUT.tmp\" \"$OPENER_OUT\"\n");
  fs::permissions(opener, fs::perms::owner_all);
  ScopedEnv path("PATH", tmp / "bin");
  ScopedEnv dest("OPENER_OUT", out);
  // If a shell saw this text, the space would split it, the semicolon would start a touch that
  // creates "injected", and $(id) would be replaced.
  const std::string target = "/tmp/a folder; touch " + tmp.path() + "/injected $(id)";
  ASSERT_TRUE(platform::open_with_desktop(target));
  // The opener may still be running when the call returns, so its output is awaited for up to 250
  // times 20 ms, 5 seconds. If none comes, the text read is empty and the comparison fails.
  for (int i = 0; i < 250 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + target + "\n");
  EXPECT_FALSE(fs::exists(tmp / "injected"));
}

TEST(Desktop, MissingOpenerIsReported) {
  TempDir tmp;
  // PATH names only an empty folder, so no opener installed on the machine can be found.
  ScopedEnv path("PATH", tmp.path());
  EXPECT_FALSE(platform::open_with_desktop("/tmp"));
}

}  // namespace
