// What both systems' copy code shares: the failure of one step reported for
// developers, and the hidden name a copy is written under before it gets
// its final one. Used by the platform's implementations only.
#pragma once

#include <string>

namespace platform::copy_steps {

// The step that failed and the system's text go to standard error for
// developers; errno is set to `err`, from which the caller words the reason
// for the user. Always false.
bool fail(const std::string& what, int err);

// ".twinsweep-copy-" and twelve random letters and digits: a name no other
// program uses, tried again by the caller when it is taken.
std::string hidden_name();

}  // namespace platform::copy_steps
