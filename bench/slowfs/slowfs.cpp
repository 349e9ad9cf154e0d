// slowfs: a read-only pass-through FUSE file system that answers every
// request about names and contents after a fixed delay, so a local folder
// behaves like a network share where each stat, directory read and open is
// a round trip. Requests run on many threads, so parallel callers overlap
// their delays as they would against an NFS or SMB server.
//
//   slowfs SOURCE MOUNTPOINT [--delay-ms MS] [--no-types] [--cache-s S]
//          [--threads N] [--stats FILE]
//
// --delay-ms    delay of each getattr (the kernel's lookups arrive as
//               getattr too), readlink, opendir, readdir, open and read;
//               fractions allowed (default 0)
// --no-types    directory listings carry no file types (DT_UNKNOWN), as
//               NFS without READDIRPLUS: a walker must stat each name
// --cache-s     entry, attribute and negative-lookup cache timeouts of the
//               kernel (default 0: every lookup reaches this process)
// --threads     most request threads (default 64)
// --stats FILE  where the request counts go on SIGUSR1 and at unmount
//
// The counts are cumulative: "requests", each kind's count, "busy_s" (the
// sum of the request durations, delay included) and "max_in_flight". Two
// snapshots around a run give its requests and, divided by its wall time,
// the mean number of requests in flight.
#define FUSE_USE_VERSION 312
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse3/fuse.h>
#include <fuse3/fuse_lowlevel.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct Options {
  std::string source;  // absolute, without a trailing slash
  std::string mountpoint;
  double delay_ms = 0;
  bool no_types = false;
  double cache_s = 0;
  int threads = 64;
  std::string stats_file;
};
Options opts;

enum Kind { k_getattr, k_readlink, k_opendir, k_readdir, k_releasedir, k_open, k_read, k_release, k_statfs, k_kinds };
constexpr std::array<const char*, k_kinds> kind_names = {"getattr", "readlink", "opendir", "readdir", "releasedir",
                                                         "open",    "read",     "release", "statfs"};

struct Counters {
  std::array<std::atomic<int64_t>, k_kinds> count{};
  std::atomic<int64_t> busy_ns{0};
  std::atomic<int> in_flight{0};
  std::atomic<int> max_in_flight{0};
};
Counters counters;

int64_t now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// Counts one request for its whole life and, for the kinds that stand for
// a round trip, sleeps the delay first.
class Request {
 public:
  Request(Kind kind, bool delayed) : start_(now_ns()) {
    counters.count[kind].fetch_add(1, std::memory_order_relaxed);
    const int n = counters.in_flight.fetch_add(1) + 1;
    int seen = counters.max_in_flight.load();
    while (n > seen && !counters.max_in_flight.compare_exchange_weak(seen, n)) {
    }
    if (delayed && opts.delay_ms > 0) {
      const auto ns = static_cast<int64_t>(opts.delay_ms * 1e6);
      timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
      while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
      }
    }
  }
  ~Request() {
    counters.busy_ns.fetch_add(now_ns() - start_, std::memory_order_relaxed);
    counters.in_flight.fetch_sub(1);
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

 private:
  int64_t start_;
};

std::string source_path(const char* path) { return opts.source + path; }

void write_stats() {
  if (opts.stats_file.empty()) return;
  const std::string tmp = opts.stats_file + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) return;
  int64_t total = 0;
  for (int k = 0; k < k_kinds; ++k) {
    const int64_t n = counters.count[k].load();
    total += n;
    std::fprintf(f, "%s %lld\n", kind_names[k], static_cast<long long>(n));
  }
  std::fprintf(f, "requests %lld\nbusy_s %.6f\nmax_in_flight %d\n", static_cast<long long>(total),
               counters.busy_ns.load() / 1e9, counters.max_in_flight.load());
  std::fclose(f);
  // Renamed into place so a reader never sees half a file.
  std::rename(tmp.c_str(), opts.stats_file.c_str());
}

void* fs_init(fuse_conn_info* conn, fuse_config* cfg) {
  cfg->use_ino = 1;  // the source's inode numbers, so walkers can tell folders apart
  cfg->entry_timeout = opts.cache_s;
  cfg->attr_timeout = opts.cache_s;
  cfg->negative_timeout = opts.cache_s;
  // Listings never carry attributes: a stat after a listing is a round trip.
  conn->want &= ~FUSE_CAP_READDIRPLUS;
  return nullptr;
}

int fs_getattr(const char* path, struct stat* st, fuse_file_info*) {
  const Request r(k_getattr, true);
  return lstat(source_path(path).c_str(), st) == 0 ? 0 : -errno;
}

int fs_readlink(const char* path, char* buf, size_t size) {
  const Request r(k_readlink, true);
  const ssize_t n = readlink(source_path(path).c_str(), buf, size - 1);
  if (n < 0) return -errno;
  buf[n] = '\0';
  return 0;
}

int fs_opendir(const char* path, fuse_file_info* fi) {
  const Request r(k_opendir, true);
  DIR* d = opendir(source_path(path).c_str());
  if (!d) return -errno;
  fi->fh = reinterpret_cast<uint64_t>(d);
  return 0;
}

// Fills entries with their stream positions as offsets, so that each of
// the kernel's directory reads (a page of entries) is a request of its own.
int fs_readdir(const char*, void* buf, fuse_fill_dir_t filler, off_t offset, fuse_file_info* fi, fuse_readdir_flags) {
  const Request r(k_readdir, true);
  DIR* d = reinterpret_cast<DIR*>(fi->fh);  // NOLINT(performance-no-int-to-ptr): FUSE keeps the handle as an integer
  seekdir(d, offset);
  while (true) {
    errno = 0;
    const dirent* e = readdir(d);
    if (!e) return errno ? -errno : 0;
    struct stat st {};
    st.st_ino = e->d_ino;
    if (!opts.no_types && e->d_type != DT_UNKNOWN) st.st_mode = DTTOIF(e->d_type);
    if (filler(buf, e->d_name, &st, telldir(d), static_cast<fuse_fill_dir_flags>(0))) return 0;
  }
}

int fs_releasedir(const char*, fuse_file_info* fi) {
  const Request r(k_releasedir, false);
  closedir(reinterpret_cast<DIR*>(fi->fh));  // NOLINT(performance-no-int-to-ptr): as above
  return 0;
}

int fs_open(const char* path, fuse_file_info* fi) {
  const Request r(k_open, true);
  if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  const int fd = open(source_path(path).c_str(), fi->flags & ~(O_CREAT | O_TRUNC));
  if (fd < 0) return -errno;
  fi->fh = static_cast<uint64_t>(fd);
  return 0;
}

int fs_read(const char*, char* buf, size_t size, off_t offset, fuse_file_info* fi) {
  const Request r(k_read, true);
  const ssize_t n = pread(static_cast<int>(fi->fh), buf, size, offset);
  return n < 0 ? -errno : static_cast<int>(n);
}

int fs_release(const char*, fuse_file_info* fi) {
  const Request r(k_release, false);
  close(static_cast<int>(fi->fh));
  return 0;
}

int fs_statfs(const char* path, struct statvfs* st) {
  const Request r(k_statfs, false);
  return statvfs(source_path(path).c_str(), st) == 0 ? 0 : -errno;
}

// SIGUSR1 is blocked in every thread and taken here, where writing a file
// is safe.
void stats_on_signal(sigset_t set) {
  while (true) {
    int sig = 0;
    if (sigwait(&set, &sig) == 0 && sig == SIGUSR1) write_stats();
  }
}

[[noreturn]] void usage(int code) {
  std::fputs(
      "slowfs SOURCE MOUNTPOINT [--delay-ms MS] [--no-types] [--cache-s S] [--threads N] [--stats FILE]\n"
      "A read-only mirror of SOURCE whose every lookup, stat, listing, open and read waits MS milliseconds.\n",
      code ? stderr : stdout);
  std::exit(code);
}

Options parse(int argc, char** argv) {
  Options o;
  std::string positional[2];
  int npos = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) usage(2);
      return argv[++i];
    };
    if (a == "--delay-ms") o.delay_ms = std::stod(next());
    else if (a == "--no-types") o.no_types = true;
    else if (a == "--cache-s") o.cache_s = std::stod(next());
    else if (a == "--threads") o.threads = std::stoi(next());
    else if (a == "--stats") o.stats_file = next();
    else if (a == "--help") usage(0);
    else if (!a.empty() && a[0] != '-' && npos < 2) positional[npos++] = a;
    else usage(2);
  }
  if (npos != 2) usage(2);
  char* real = realpath(positional[0].c_str(), nullptr);
  if (!real) {
    std::perror(positional[0].c_str());
    std::exit(1);
  }
  o.source = real;
  std::free(real);
  if (o.source == "/") o.source.clear();
  o.mountpoint = positional[1];
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  opts = parse(argc, argv);

  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, nullptr);  // before any thread starts
  std::thread(stats_on_signal, usr1).detach();

  fuse_operations ops{};
  ops.init = fs_init;
  ops.getattr = fs_getattr;
  ops.readlink = fs_readlink;
  ops.opendir = fs_opendir;
  ops.readdir = fs_readdir;
  ops.releasedir = fs_releasedir;
  ops.open = fs_open;
  ops.read = fs_read;
  ops.release = fs_release;
  ops.statfs = fs_statfs;

  const std::string mount_opts = "ro,fsname=slowfs:" + opts.source + ",subtype=slowfs";
  char arg0[] = "slowfs", arg1[] = "-o";
  std::string arg2 = mount_opts;
  char* fuse_argv[] = {arg0, arg1, arg2.data(), nullptr};
  fuse_args args = FUSE_ARGS_INIT(3, fuse_argv);
  fuse* fs = fuse_new(&args, &ops, sizeof ops, nullptr);
  if (!fs) return 1;
  if (fuse_mount(fs, opts.mountpoint.c_str()) != 0) {
    fuse_destroy(fs);
    return 1;
  }
  if (fuse_set_signal_handlers(fuse_get_session(fs)) != 0) {
    fuse_unmount(fs);
    fuse_destroy(fs);
    return 1;
  }
  fuse_loop_config* loop = fuse_loop_cfg_create();
  fuse_loop_cfg_set_max_threads(loop, static_cast<unsigned>(opts.threads));
  fuse_loop_cfg_set_idle_threads(loop, static_cast<unsigned>(opts.threads));
  fuse_loop_cfg_set_clone_fd(loop, 1);
  const int rc = fuse_loop_mt(fs, loop);
  fuse_loop_cfg_destroy(loop);
  fuse_remove_signal_handlers(fuse_get_session(fs));
  fuse_unmount(fs);
  fuse_destroy(fs);
  write_stats();
  return rc == 0 ? 0 : 1;
}
