// The refusal box of the one-writer guard, shown when an operation finds the
// guard taken.
#pragma once

#include <string>

// Shows the refusal box of the one-writer rule: title "操作进行中" and a
// one-line reason.
void Fn_Writer_Busy_Warning(const std::string& reason);
