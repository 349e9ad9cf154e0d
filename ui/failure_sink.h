// The one place where a failure that escaped a handler is shown: Tk's
// background-error handler, writing the status bar and the operation log.
#pragma once

#include <string>

namespace ui {

// The words the user sees for the operation of a handler command (its Tcl
// command name), as the pages' tables record them (ui/pages/page_table.h);
// a command that no table names shows as "操作".
void set_failure_operation(const std::string& command, const std::string& operation);
std::string failure_operation(const std::string& command);

// Shows one failure: the status text "<operation>失败：<reason>" and the
// log entry (operation, "失败", subject).
void report_failure(const std::string& command, const std::string& subject, const std::string& reason);

// Creates the Tcl command "Fn_Report_Failure" (report_failure) and makes it the
// interpreter's background-error handler ("interp bgerror").
void install_failure_sink();

}  // namespace ui
