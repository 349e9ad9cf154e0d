// The sub-folders of a folder as folder keys of their real paths, with a log
// entry for every entry that cannot be read.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "platform/platform.h"
#include "scan/page1.h"
#include "store/reporter.h"

SubDirList get_SubDirList(Reporter& reporter, const std::string& pathname) {
  SubDirList out;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(pathname.c_str()), closedir);
  if (!dir) {
    out.complete = false;
    return out;
  }
  for (;;) {
    errno = 0;
    dirent* de = readdir(dir.get());
    if (!de) {
      if (errno) out.complete = false;
      break;
    }
    std::string name = de->d_name;
    if (name == "." || name == "..") continue;
    std::string path = platform::join(pathname, name);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
      int err = errno;
      // A link whose target is missing is simply not a folder.
      struct stat lst {};
      if (err == ENOENT && lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) continue;
      try {
        reporter.log("扫描目录", "失败", platform::escape_invalid_utf8(platform::real_path(path)));
      } catch (...) {
        out.complete = false;
        return out;
      }
      continue;
    }
    if (S_ISDIR(st.st_mode)) out.dirs.emplace_back(Fn_Folder_Key(platform::real_path(path)), name);
  }
  return out;
}
