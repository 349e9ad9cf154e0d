// The status bar text and the operation log of page 4.
#pragma once

#include <cstdint>
#include <string>

#include "store/reporter.h"
#include "store/value.h"

// Module-level state of the operation log.
struct StatusLog {
  int64_t Log_Counter = 0;  // entries added since start; page 4 sets it to 0
};
extern StatusLog status_log;

// Shows msg in the status bar and processes all pending window events.
void Fn_Status_Update(const std::string& msg);
void Fn_Status_Update(const store::Value& msg);  // a number shows as its digits

// Appends one row (local time, operation, result, file or folder) to tv_Log,
// raises the counter, rewrites "N 项" and processes pending window events.
void Fn_Log_Insert(const std::string& process, const std::string& result, const std::string& content);

// The reporter that writes into the window (Fn_Status_Update, Fn_Log_Insert).
store::Reporter& window_reporter();
