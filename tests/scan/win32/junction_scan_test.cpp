// Directory junctions on Windows: the scan walks one as the folder it leads
// to and records the files below it under that folder's real path, each
// folder once; page 1 lists it as a folder. Wine cannot make junctions
// (FSCTL_SET_REPARSE_POINT is not supported), so these run on Windows.
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/pinned_path.h"
#include "scan/folder_listing.h"
#include "scan/hash.h"
#include "scan/scan_dir.h"
#include "tests/platform/win32/win_fixture.h"
#include "tests/scan/scan_fixture.h"

namespace {

using JunctionScan = ScanTest;

// The layout FSCTL_SET_REPARSE_POINT takes for a junction.
struct MountPointBuffer {
  DWORD tag;
  WORD data_length;
  WORD reserved;
  WORD substitute_offset, substitute_length, print_offset, print_length;
  WCHAR names[1];
};

// Makes the empty folder `junction` a junction to the folder `target` (an
// absolute path); false when the system refuses.
bool make_junction(const std::string& junction, const std::string& target) {
  if (!CreateDirectoryW(win_test::wide(junction).c_str(), nullptr)) return false;
  const std::wstring substitute = L"\\??\\" + win_test::wide(target), print = win_test::wide(target);
  const size_t sub_bytes = substitute.size() * sizeof(WCHAR), print_bytes = print.size() * sizeof(WCHAR);
  std::vector<unsigned char> buf(offsetof(MountPointBuffer, names) + sub_bytes + print_bytes + 2 * sizeof(WCHAR));
  auto* mp = reinterpret_cast<MountPointBuffer*>(buf.data());
  mp->tag = IO_REPARSE_TAG_MOUNT_POINT;
  mp->substitute_offset = 0;
  mp->substitute_length = static_cast<WORD>(sub_bytes);
  mp->print_offset = static_cast<WORD>(sub_bytes + sizeof(WCHAR));
  mp->print_length = static_cast<WORD>(print_bytes);
  std::memcpy(mp->names, substitute.data(), sub_bytes);
  std::memcpy(reinterpret_cast<unsigned char*>(mp->names) + mp->print_offset, print.data(), print_bytes);
  mp->data_length = static_cast<WORD>(buf.size() - offsetof(MountPointBuffer, substitute_offset));
  const HANDLE h = CreateFileW(win_test::wide(junction).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buf.data(), static_cast<DWORD>(buf.size()), nullptr, 0,
                                  &returned, nullptr);
  CloseHandle(h);
  return ok;
}

TEST_F(JunctionScan, IsWalkedAsTheFolderItLeadsToAndEachFolderOnce) {
  const std::string outside = tmp.mkdir("outside") + "\\";
  tmp.write("outside/o.txt", "o");
  tmp.write("outside/deeper/d.txt", "d");
  tmp.write("data/sub/s.txt", "s");
  // Removed as junctions before the folder goes, so that nothing removes
  // what they lead to through them.
  struct Junctions {
    std::vector<std::string> paths;
    ~Junctions() {
      for (const std::string& p : paths) RemoveDirectoryW(win_test::wide(p).c_str());
    }
  } junctions;
  for (const auto& [name, target] : {std::pair{"j_out", tmp / "outside"}, std::pair{"j_in", data + "sub"}}) {
    if (!make_junction(data + name, target)) GTEST_SKIP() << "this system makes no directory junctions (Wine does not)";
    junctions.paths.push_back(data + name);
  }

  // Page 1: folders, not links.
  int listed = 0;
  for (const scan::FolderEntry& e : scan::list_folder(data, false)) {
    if (e.name != "j_out" && e.name != "j_in") continue;
    SCOPED_TRACE(e.name);
    ++listed;
    EXPECT_TRUE(e.is_junction);
    EXPECT_FALSE(e.is_link);
    EXPECT_TRUE(e.is_dir);
  }
  EXPECT_EQ(2, listed);
  // Delete and archive never go through one.
  platform::PinnedEntry pinned;
  errno = 0;
  EXPECT_FALSE(platform::pin_entry(data + "j_out\\o.txt", pinned));
  EXPECT_EQ(ELOOP, errno);

  scan::record_folder(*db, rep, data);
  scan::hash_folder(*db, rep, data);
  // The files below the junction to the outside are recorded under their
  // real paths, outside the scanned subtree, so stage 3 leaves them.
  auto o = row(outside + "o.txt");
  ASSERT_TRUE(o);
  EXPECT_EQ(outside, o->pathname);
  EXPECT_TRUE(store::is_null(o->hashchecksum));
  EXPECT_TRUE(row(outside + "deeper/d.txt"));
  // The junction inside leads to a folder walked anyway: its files once,
  // under the folder's own path, and one entry says the second path was
  // skipped.
  EXPECT_EQ(128u, digest(data + "sub/s.txt").size());
  for (const char* junction : {"j_out", "j_in"}) {
    EXPECT_EQ(0, store::as_int(db->query_one("select count(*) from target_file where filename like ?",
                                             {data + junction + "%"})[0]))
        << junction;
  }
  EXPECT_EQ(3, count_rows());
  // Whichever of the junction and the folder the listing gives second.
  ASSERT_EQ(1u, rep.logs.size());
  EXPECT_EQ("扫描目录", rep.logs[0].operation);
  EXPECT_EQ("跳过", rep.logs[0].result);
  const std::string& skipped = rep.logs[0].path;
  EXPECT_TRUE(skipped.rfind(data + "sub", 0) == 0 || skipped.rfind(data + "j_in", 0) == 0) << skipped;
}

}  // namespace
