// Registration of a page's table: commands, bindings and their failure words.
#include "ui/pages/page_table.h"

#include <cstdio>
#include <exception>
#include <set>

#include "store/error_text.h"
#include "ui/failure_sink.h"
#include "store/stop_request.h"

namespace ui {

void register_page_table(const std::vector<PageEntry>& table) {
  std::set<std::string> created;
  for (const PageEntry& e : table) {
    if (created.insert(e.command).second) {
      set_failure_operation(e.command, e.operation);
      tk::Handler handler = e.handler;
      std::function<std::string()> subject = e.subject;
      tk::create_command(e.command, [handler, subject](const tk::Words& args) {
        const std::string worked_on = subject ? subject() : std::string();
        try {
          handler(args);
        } catch (const store::OperationStopped&) {
          throw;  // the window was closed: no failure, on to the command's boundary
        } catch (const tk::Failure&) {
          throw;  // the handler named its subject itself
        } catch (const std::exception& err) {
          throw tk::Failure(worked_on, store::failure_reason(err));
        } catch (...) {
          std::fprintf(stderr, "twinsweep: an exception of unknown type\n");
          throw tk::Failure(worked_on, store::kUnknownErrorText);
        }
      });
    }
    if (!e.widget.empty()) tk::bind(e.widget, e.event, e.command, e.pass_widget);
  }
}

}  // namespace ui
