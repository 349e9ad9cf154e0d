// The one-writer guard.
#include "store/writer_guard.h"

static std::string g_holder;

WriterGuard::WriterGuard(const std::string& operation) {
  if (g_holder.empty()) {
    g_holder = operation.empty() ? "?" : operation;
    acquired_ = true;
  }
}

WriterGuard::~WriterGuard() {
  if (acquired_) g_holder.clear();
}

const std::string& WriterGuard::holder() { return g_holder; }
