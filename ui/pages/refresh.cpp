// The refreshes between pages: the one place that calls into several pages.
#include "ui/pages/refresh.h"

#include "ui/pages/page2/page2.h"
#include "ui/pages/page3/page3.h"

namespace ui {

void refresh_after_recount() {
  reload_marked_list();
  show_home_list();
}

void show_cleanup_home() { show_home_list(); }

void refresh_after_reset() {
  forget_marked_selection();
  refresh_after_recount();
}

}  // namespace ui
