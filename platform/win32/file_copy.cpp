// Copies given their final name only once complete and flushed: the bytes
// go into a hidden temporary name created in the target folder, and the
// handle is then renamed to the final name without replacing one.
#include "platform/file_copy.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/copy_steps.h"
#include "platform/win32/error_map.h"
#include "platform/win32/file_time.h"
#include "platform/win32/handle_open.h"

namespace platform {

using namespace win32;

namespace {

using copy_steps::fail;
using copy_steps::hidden_name;

bool fail_last(const std::string& what) { return fail(what, errno_of_error(GetLastError())); }

bool write_all(HANDLE out, const char* p, size_t n) {
  while (n > 0) {
    DWORD done = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
    if (!WriteFile(out, p, chunk, &done, nullptr)) return false;
    p += done;
    n -= done;
  }
  return true;
}

// Content, times and the read-only attribute into `out`, flushed.
bool fill(HANDLE in, const FileStatus& st, HANDLE out) {
  std::vector<char> buf(1 << 20);
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(in, zero, nullptr, FILE_BEGIN)) return fail_last("seek");
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, buf.data(), static_cast<DWORD>(buf.size()), &got, nullptr)) return fail_last("read");
    if (got == 0) break;
    if (!write_all(out, buf.data(), got)) return fail_last("write");
  }
  FILE_BASIC_INFO basic{};  // zero creation and change times: left as they are
  basic.LastAccessTime = ticks_of(st.atime);
  basic.LastWriteTime = ticks_of(st.mtime);
  // Windows' one permission bit: a source without write permission gives a
  // read-only copy (which a rename still moves). This also clears the
  // temporary name's hidden attribute.
  basic.FileAttributes = (st.permissions & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic)) return fail_last("set times");
  if (!FlushFileBuffers(out)) return fail_last("flush");
  return true;
}

// Removes the file of the handle, whatever name it has now.
void discard(HANDLE out) {
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;  // a read-only file refuses removal
  SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic);
  FILE_DISPOSITION_INFO del{TRUE};
  SetFileInformationByHandle(out, FileDispositionInfo, &del, sizeof del);
}

}  // namespace

void sync_folder(const FileHandle& dir) {
  // NTFS flushes a folder's index through a handle that may write to it;
  // folders that refuse (FAT, no right to add files) keep the file's own
  // flush all the same.
  HANDLE w = ReOpenFile(dir.native(), FILE_WRITE_DATA | FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_FLAG_BACKUP_SEMANTICS);
  if (w == INVALID_HANDLE_VALUE) return;
  (void)FlushFileBuffers(w);
  CloseHandle(w);
}

bool copy_to_new_name(const FileHandle& src, const FileStatus& st, const FileHandle& dir, const std::string& name) {
  if (!is_single_name(name)) return fail("copy to " + name, EINVAL);
  std::string tmp;
  FileHandle out;
  for (int tries = 0; tries < 16 && !out; ++tries) {
    tmp = hidden_name();
    // Created exclusively and not shared: nobody else writes or renames it.
    out = open_in_folder(dir, tmp, GENERIC_WRITE | DELETE | FILE_WRITE_ATTRIBUTES,
                         FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, FILE_CREATE, FILE_ATTRIBUTE_HIDDEN, 0);
    if (!out && errno != EEXIST) return fail("create " + tmp, errno);
  }
  if (!out) return fail("create " + tmp, EEXIST);
  if (!fill(src.native(), st, out.native())) {
    const int err = errno;
    discard(out.native());
    errno = err;
    return false;
  }
  if (!rename_no_replace(out.native(), dir, name)) {
    const int err = errno;
    discard(out.native());
    return fail("rename to " + name, err);
  }
  if (!out.close_now()) {
    const int err = errno;
    FileHandle again = open_in_folder(dir, name, DELETE | FILE_WRITE_ATTRIBUTES, FILE_OPEN_REPARSE_POINT);
    if (again) discard(again.native());
    return fail("close " + name, err);
  }
  sync_folder(dir);
  return true;
}

}  // namespace platform
