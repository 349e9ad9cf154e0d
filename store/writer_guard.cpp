// The one-writer guard: in-process holder plus the lock between processes.
#include "store/writer_guard.h"

#include "store/db.h"
#include "store/store.h"
#include "store/writer_lock_file.h"

namespace store {

static std::string g_holder;

WriterGuard::WriterGuard(const std::string& operation) {
  if (!g_holder.empty()) {
    blocker_ = g_holder;
    return;
  }
  // A database file moved, removed or replaced under the window takes no
  // more writes: the operation ends here, before it changes anything, and
  // the failure report gives the reason.
  if (store::state.conn) store::state.conn->require_own_file();
  const std::string name = operation.empty() ? "?" : operation;
  auto lock = std::make_unique<WriterLockFile>(name);
  if (!lock->acquired()) {
    blocker_ = "其他窗口的" + (lock->other_holder().empty() ? std::string("操作") : lock->other_holder());
    return;
  }
  process_lock_ = std::move(lock);
  g_holder = name;
  acquired_ = true;
}

WriterGuard::~WriterGuard() {
  if (!acquired_) return;
  // The log goes back into the database file once the operation is over,
  // in the background so that the window does not wait for its sync; the
  // next write then starts the log afresh at its size limit.
  try {
    if (store::state.conn) store::state.conn->checkpoint_in_background();
  } catch (...) {
  }
  g_holder.clear();
  process_lock_.reset();
}

const std::string& WriterGuard::holder() { return g_holder; }

}  // namespace store
