// Tk's background-error handler: a handler that returned an error shows up in
// the status bar and the operation log instead of on standard error.
#include "ui/failure_sink.h"

#include <cstdio>
#include <map>

#include "store/error_text.h"
#include "ui/status_log.h"
#include "ui/tk/tk.h"

namespace ui {

namespace {
std::map<std::string, std::string>& operations() {
  static std::map<std::string, std::string> words;
  return words;
}
}  // namespace

void set_failure_operation(const std::string& command, const std::string& operation) {
  operations()[command] = operation;
}

std::string failure_operation(const std::string& command) {
  auto it = operations().find(command);
  return it == operations().end() ? "操作" : it->second;
}

void report_failure(const std::string& command, const std::string& subject, const std::string& reason) {
  const std::string operation = failure_operation(command);
  store::Reporter& reporter = window_reporter();
  reporter.status(operation + "失败：" + reason);
  reporter.log(operation, "失败", subject);
}

void install_failure_sink() {
  // Called by Tcl as "Fn_Report_Failure MESSAGE OPTIONS"; the handler
  // boundary put {TWINSWEEP command subject} into -errorcode.
  tk::create_command("Fn_Report_Failure", [](const tk::Words& args) {
    const std::string message = args.empty() ? std::string() : args[0].str();
    std::string command, subject;
    bool ours = false;
    if (args.size() > 1) {
      const std::vector<tk::Obj> code = tk::call({"dict", "get", args[1], "-errorcode"}).elements();
      if (code.size() >= 3 && code[0].str() == "TWINSWEEP") {
        ours = true;
        command = code[1].str();
        subject = code[2].str();
      }
    }
    // A handler boundary words its reason in Chinese; an error raised by Tcl
    // itself carries the toolkit's English message, kept for developers.
    if (!ours) std::fprintf(stderr, "twinsweep: %s\n", message.c_str());
    report_failure(command, subject, ours ? message : store::kInternalErrorText);
  });
  tk::call({"interp", "bgerror", "", "Fn_Report_Failure"});
}

}  // namespace ui
