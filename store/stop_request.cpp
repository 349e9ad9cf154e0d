// The stop request of a closed window.
#include "store/stop_request.h"

#include <atomic>
#include <exception>

namespace store {

namespace {
std::atomic<bool> g_requested{false};
}  // namespace

void request_stop() { g_requested = true; }
bool stop_requested() { return g_requested; }
void clear_stop_request() { g_requested = false; }

void stop_here_if_requested() {
  if (g_requested && std::uncaught_exceptions() == 0) throw OperationStopped{};
}

}  // namespace store
