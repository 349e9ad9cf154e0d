// Closing the window ends the program, also while a long operation runs: the
// close asks for a stop, and the operation ends at its next commit point (the
// connection's commit, or a reporter call with no transaction open), where
// everything it wrote is committed and the rest of its work is left as a
// failure of the operation would leave it.
#pragma once

namespace store {

// Thrown at the commit point that ends a stopped operation. Deliberately no
// std::exception: the loops that log one failed file or folder and go on
// catch those, and must not take the stop for one.
struct OperationStopped {};

void request_stop();
bool stop_requested();
// Forgets a request: for a new start-up in the same process (tests).
void clear_stop_request();

// Throws OperationStopped when a stop was asked for and no exception is
// already unwinding (a destructor that commits must not throw a second one).
void stop_here_if_requested();

}  // namespace store
