// The folders of a walk listed ahead on worker threads. On a network share
// every open, listing and lookup is a round trip, so the walk keeps many of
// them in flight; the walk itself (its order, the folders it enters, its
// texts and log entries) stays with the caller's thread, which takes each
// folder's listing when it reaches the folder.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_id.h"
#include "platform/file_status.h"

namespace scan {

struct ListedFolder;

// One entry of a listed folder, looked up as the walk needs it.
struct ListedEntry {
  std::string name;
  // directory, symlink or regular (anything else that is no folder or link).
  platform::FileType type = platform::FileType::regular;
  std::string target;              // a link's real path
  std::exception_ptr error;        // its type or its link's target could not be read
  ListedFolder* folder = nullptr;  // a folder's own listing
};

// One folder (its real path `base`, ending with the separator) as a worker
// listed it. Read by the caller only once ListingPool::wait returned it.
struct ListedFolder {
  std::string base;
  // For a folder reached through a Windows junction, the junction's own
  // path: the folder is opened through it for its listing, so that the
  // junction's access list applies as it does to any program listing it.
  std::string listed_through;
  std::optional<platform::FileId> id;  // of the folder opened
  std::exception_ptr error;            // opening, identifying or reading it failed
  // False when another listing of the same folder (a second path to it)
  // was read first: its entries are then read only if the walk enters it.
  bool read = false;
  std::vector<ListedEntry> entries;

 private:
  friend class ListingPool;
  bool done = false;
  bool forced = false;  // read even when another path to it was read first
};

class ListingPool {
 public:
  // Starts listing the folder `base` (a real path ending with the separator)
  // and, as their listings come in, every folder below it that is no link,
  // each folder identity read once; `threads` workers.
  ListingPool(const std::string& base, unsigned threads);
  ~ListingPool();  // stops the workers and waits for them
  ListingPool(const ListingPool&) = delete;
  ListingPool& operator=(const ListingPool&) = delete;

  const ListedFolder& root() const { return *root_; }

  // Waits until `folder` is listed (with `read_anyway`, also read when a
  // second path to it was read first), calling idle() about every 20 ms.
  void wait(const ListedFolder& folder, bool read_anyway, const std::function<void()>& idle);

  // Lets the entries of a folder the walk is done with go.
  void forget_entries(const ListedFolder& folder);

 private:
  void run();
  void stop_workers();
  void list(ListedFolder& folder, std::vector<std::unique_ptr<ListedFolder>>& found);

  std::mutex m_;
  std::condition_variable work_;  // workers wait for folders to list
  std::condition_variable done_;  // the caller waits for its folder
  bool stop_ = false;
  std::vector<ListedFolder*> todo_;  // a stack: the walk's next folders come first
  std::vector<std::unique_ptr<ListedFolder>> folders_;
  platform::FileIdSet read_ids_;  // folders whose entries were read
  ListedFolder* root_ = nullptr;
  std::vector<std::thread> threads_;
};

}  // namespace scan
