// The stop request of a closed window.
#include "store/stop_request.h"

#include <atomic>
#include <exception>

namespace {
std::atomic<bool> g_requested{false};
int g_deferrals = 0;  // StopDeferred objects alive; window thread only
}  // namespace

void request_stop() { g_requested = true; }
bool stop_requested() { return g_requested; }
void clear_stop_request() { g_requested = false; }

void stop_here_if_requested() {
  if (g_requested && g_deferrals == 0 && std::uncaught_exceptions() == 0) throw OperationStopped{};
}

StopDeferred::StopDeferred() { ++g_deferrals; }
StopDeferred::~StopDeferred() {
  if (held_) --g_deferrals;
}
void StopDeferred::release() {
  if (!held_) return;
  held_ = false;
  --g_deferrals;
  stop_here_if_requested();
}
