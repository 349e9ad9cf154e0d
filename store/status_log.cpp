// Status bar and operation log (to be written).
#include "store/status_log.h"
#include "store/reporter.h"

// Forwards a Reporter's status and log calls to the free functions declared in the header, through
// one function-local static object created on the first call and shared by its callers.
void Fn_Status_Update(const std::string&) {}
void Fn_Status_Update(const Value&) {}
void Fn_Log_Insert(const std::string&, const std::string&, const std::string&) {}
Reporter& window_reporter() {
  struct R : Reporter {
    void status(const std::string& t) override { Fn_Status_Update(t); }
    void log(const std::string& o, const std::string& r, const std::string& p) override { Fn_Log_Insert(o, r, p); }
  };
  static R r;
  return r;
}
