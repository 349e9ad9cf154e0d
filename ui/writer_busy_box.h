// The refusal of the one-writer guard: an operation that finds the guard
// taken shows one box and changes nothing.
#pragma once

#include <string>

namespace store {
class WriterGuard;
}

namespace ui {

// The one-line reason of the usual refusal: another operation runs, wait for
// it before `action`.
std::string busy_reason(const std::string& action);

// True when `guard` was refused; the refusal box (title "操作进行中", the
// reason as its text) has been shown then, and the caller returns.
bool refused_while_busy(const store::WriterGuard& guard, const std::string& reason);

}  // namespace ui
