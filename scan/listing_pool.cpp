// Folder listings of a walk on worker threads.
#include "scan/listing_pool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "platform/dir_list.h"
#include "platform/file_access.h"
#include "platform/platform.h"
#include "scan/worker_threads.h"

namespace scan {

namespace {

// The real path of the folder the junction `path` leads to, ending with
// the separator; empty with `error` set when it leads nowhere the system
// can name (real_path then gives the junction's own path back).
std::string real_folder_base(const std::string& path, std::exception_ptr& error) {
  try {
    std::string real = platform::real_path(path);
    if (real == path) throw std::system_error(ENOENT, std::generic_category(), "junction " + path);
    if (real.back() != platform::kPathSeparator[0]) real += platform::kPathSeparator;
    return real;
  } catch (...) {
    error = std::current_exception();
    return "";
  }
}

}  // namespace

ListingPool::ListingPool(const std::string& base, unsigned threads) {
  auto root = std::make_unique<ListedFolder>();
  root->base = base;
  root_ = root.get();
  folders_.push_back(std::move(root));
  todo_.push_back(root_);
  threads = std::max(1u, threads);
  start_workers(
      threads_, threads, [this] { run(); }, [this] { stop_workers(); });
}

ListingPool::~ListingPool() { stop_workers(); }

void ListingPool::stop_workers() { end_workers(m_, stop_, work_, threads_); }

void ListingPool::run() {
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || !todo_.empty(); });
    if (stop_) return;
    ListedFolder* folder = todo_.back();
    todo_.pop_back();
    lock.unlock();
    std::vector<std::unique_ptr<ListedFolder>> found;
    list(*folder, found);
    lock.lock();
    // Pushed last to first, so that the walk's next folder is listed next.
    for (auto it = found.rbegin(); it != found.rend(); ++it) todo_.push_back(it->get());
    for (auto& f : found) folders_.push_back(std::move(f));
    folder->done = true;
    done_.notify_all();
    if (!found.empty()) work_.notify_all();
  }
}

void ListingPool::list(ListedFolder& folder, std::vector<std::unique_ptr<ListedFolder>>& found) {
  folder.error = nullptr;
  folder.entries.clear();
  folder.read = false;
  try {
    const platform::FileHandle dir =
        platform::open_listing(folder.listed_through.empty() ? folder.base : folder.listed_through);
    // The identity of the folder opened, not of the path looked up again.
    platform::FileStatus st;
    if (!platform::status_of(dir, st)) throw std::system_error(errno, std::generic_category(), "fstat " + folder.base);
    folder.id = st.id;
    {
      // A second path to a folder read already (a bind mount, say) is not
      // read again unless the walk enters it: a mount of a folder inside
      // itself would otherwise be listed without end.
      std::lock_guard<std::mutex> lock(m_);
      if (!read_ids_.insert(st.id).second && !folder.forced) return;
    }
    folder.read = true;
    std::vector<platform::DirEntry> listing = platform::read_listing(dir, folder.base);
    folder.entries.reserve(listing.size());
    for (platform::DirEntry& de : listing) {
      ListedEntry e;
      e.name = std::move(de.name);
      platform::FileType type = de.type;
      if (type == platform::FileType::unknown) {
        // A listing without types (NFS without READDIRPLUS): one lookup of
        // the name in the open folder, without following a link.
        platform::FileStatus lst;
        if (platform::status_in(dir, e.name.c_str(), platform::Links::no_follow, lst)) type = lst.type;
        else
          e.error = std::make_exception_ptr(
              std::system_error(errno, std::generic_category(), "lstat " + folder.base + e.name));
      }
      if (!e.error) {
        if (type == platform::FileType::directory || de.junction) {
          // A junction is walked as the folder it leads to, and the files
          // below it are recorded under that folder's real path.
          std::string sub_base = folder.base + e.name + platform::kPathSeparator;
          if (de.junction) sub_base = real_folder_base(folder.base + e.name, e.error);
          if (!e.error) {
            e.type = platform::FileType::directory;
            auto sub = std::make_unique<ListedFolder>();
            sub->base = std::move(sub_base);
            if (de.junction) sub->listed_through = folder.base + e.name;
            e.folder = sub.get();
            found.push_back(std::move(sub));
          }
        } else if (type == platform::FileType::symlink) {
          e.type = type;
          try {
            e.target = platform::real_path(folder.base + e.name);
          } catch (...) {
            e.error = std::current_exception();
          }
        }
      }
      folder.entries.push_back(std::move(e));
    }
  } catch (...) {
    folder.error = std::current_exception();
    folder.entries.clear();
    found.clear();
  }
}

void ListingPool::wait(const ListedFolder& folder, bool read_anyway, const std::function<void()>& idle) {
  // The walk's thread hands a folder back to the workers only here, under
  // the lock, so the const view it reads is never written meanwhile.
  auto& f = const_cast<ListedFolder&>(folder);
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    if (f.done) {
      if (f.read || f.error || !read_anyway) return;
      // Entered by this path although another was read first: read it now,
      // before anything else.
      f.done = false;
      f.forced = true;
      todo_.push_back(&f);
      work_.notify_one();
    }
    if (done_.wait_for(lock, std::chrono::milliseconds(20), [&f] { return f.done; })) continue;
    lock.unlock();
    if (idle) idle();
    lock.lock();
  }
}

void ListingPool::forget_entries(const ListedFolder& folder) {
  // A folder is written by a worker only before it is done, or when the
  // walk hands it back (wait), so its done entries are the walk's alone.
  std::vector<ListedEntry>().swap(const_cast<ListedFolder&>(folder).entries);
}

}  // namespace scan
