// Status bar and operation log: the window side of the reporter.
#include "ui/status_log.h"

#include "platform/platform.h"
#include "store/format.h"
#include "store/db.h"
#include "store/reporter.h"
#include "store/stop_request.h"
#include "store/store.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"

namespace ui {

StatusLog status_log;

void show_status(const std::string& msg) {
  tk::set_var(status_var, msg);
  // Every pending window event of the application is handled here, so the
  // message shows at once and other handlers can run. Without waiting for
  // the display server's answer: a long operation shows hundreds of texts,
  // and each round trip would stall it while the server is busy drawing.
  tk::process_pending_events();
}

void show_status(const store::Value& msg) {
  std::string text;
  if (auto s = std::get_if<std::string>(&msg)) text = *s;
  else if (auto n = std::get_if<int64_t>(&msg)) text = std::to_string(*n);
  else if (auto b = std::get_if<bool>(&msg)) text = *b ? "1" : "0";
  else if (auto d = std::get_if<double>(&msg)) text = tk::Obj(*d).str();
  show_status(text);
}

void add_log_entry(const std::string& process, const std::string& result, const std::string& content) {
  // The row first: when it cannot be added, the count stays as it was.
  tk::tree_insert(log_view, {platform::local_time_text(), process, result, content});
  ++status_log.log_counter;
  tk::set_var(log_count_var, store::with_thousands_separators(store::Value{status_log.log_counter}) + " 项");
  tk::process_pending_events();
}

namespace {
// The window's events just ran, among them perhaps its closing: work with
// nothing uncommitted may end here (its commits are the other such points).
void stop_point() {
  if (store::state.conn && !store::state.conn->in_transaction()) store::stop_here_if_requested();
}
}  // namespace

store::Reporter& window_reporter() {
  struct WindowReporter : store::Reporter {
    void status(const std::string& text) override {
      show_status(text);
      stop_point();
    }
    void log(const std::string& operation, const std::string& result, const std::string& path) override {
      add_log_entry(operation, result, path);
      stop_point();
    }
    void keep_alive() override {
      tk::process_pending_events();
      stop_point();
    }
    void redraw() override { tk::update_idletasks(); }
  };
  static WindowReporter reporter;
  return reporter;
}

}  // namespace ui
