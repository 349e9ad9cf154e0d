// The status bar text and the operation log of page 4.
#pragma once

#include <string>

#include "store/value.h"

// Shows msg in the status bar and processes all pending window events.
void Fn_Status_Update(const std::string& msg);
void Fn_Status_Update(const Value& msg);  // a number shows as its digits

// Appends one row (local time, operation, result, file or folder) to tv_Log,
// raises the counter, rewrites "N 项" and processes pending window events.
void Fn_Log_Insert(const std::string& process, const std::string& result, const std::string& content);
