// The one place where a failure that escaped a handler is shown: Tk's
// background-error handler, writing the status bar and the operation log.
#pragma once

#include <string>

// The words the user sees for the operation of a handler command (its Tcl
// command name); handlers not in the table show as "操作".
std::string Fn_Failure_Operation(const std::string& command);

// Shows one failure: the status text "<operation>失败：<reason>" and the
// log entry (operation, "失败", subject).
void Fn_Report_Failure(const std::string& command, const std::string& subject, const std::string& reason);

// Creates the object command Fn_Report_Failure and makes it the
// interpreter's background-error handler ("interp bgerror").
void Fn_Failure_Sink_Install();
