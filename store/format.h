// Size and count texts as the program shows them.
#pragma once

#include <exception>
#include <string>

#include "store/error_text.h"
#include "store/value.h"

namespace store {

// An integer (or truth value) with "," between groups of three digits;
// anything else gives the empty text.
std::string with_thousands_separators(const Value& value);
// A byte count as "1,023 B", "1.5K", "909.5T" ...; non-numbers give "".
std::string size_with_unit(const Value& size);

// The path of a per-file operation-log entry with the reason it failed:
// "path（reason）", so that the operation and result words stay as they are.
std::string log_subject(const std::string& path, const std::string& reason);
// failure_reason, the reason a failure gives for a log entry, lives with
// the reason tables.

}  // namespace store
