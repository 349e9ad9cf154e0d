// The status bar text and the operation log of page 4.
#pragma once

#include <cstdint>
#include <string>

#include "store/reporter.h"
#include "store/value.h"

namespace ui {

// Module-level state of the operation log.
struct StatusLog {
  int64_t log_counter = 0;  // entries added since start; page 4 sets it to 0
};
extern StatusLog status_log;

// Shows msg in the status bar and processes all pending window events.
void show_status(const std::string& msg);
void show_status(const store::Value& msg);  // a number shows as its digits

// Appends one row (local time, operation, result, file or folder) to log_view,
// raises the counter, rewrites "N 项" and processes pending window events.
void add_log_entry(const std::string& process, const std::string& result, const std::string& content);

// The reporter that writes into the window (show_status, add_log_entry).
store::Reporter& window_reporter();

}  // namespace ui
