// Size and count texts shown by every page.
#pragma once

#include <exception>
#include <string>

#include "store/value.h"

// An integer (or truth value) with "," between groups of three digits;
// anything else gives the empty text.
std::string Fn_FormatComma(const Value& checkvalue);
// A byte count as "1,023 B", "1.5K", "909.5T" ...; non-numbers give "".
std::string Fn_FormatSize(const Value& size);

// The path of a per-file operation-log entry with the reason it failed:
// "path（reason）", so that the operation and result words stay as they are.
std::string log_subject(const std::string& path, const std::string& reason);
// The reason a failure gives for a log entry or the status bar, in Chinese
// (error_text, store/error_text.h); the exception's own English text goes
// to standard error as "twinsweep: ...".
std::string failure_reason(const std::exception& e);
