// Opening the main or related folder in the desktop's file manager.
#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "platform/platform.h"
#include "ui/tk/tk.h"
#include "ui/widget_state.h"

namespace ui {

void open_folder(const std::string& folder) {
  // A folder that is gone opens nothing and shows nothing; the key goes
  // over whole, trailing separator included, and is not waited for.
  if (!platform::is_dir(folder)) return;
  // An opener that cannot start (none installed) ends the handler as a
  // failure, shown in the status bar and the log, rather than silently.
  if (!platform::open_with_desktop(folder)) throw tk::Failure(folder, "无法启动文件管理器");
}

void on_main_folder_open_pressed() {
  const std::string& m = page3.main_folder;
  if (m.empty() || m == home_main_key) {
    set_state(main_folder_open_button, WidgetState::disabled);
    return;
  }
  open_folder(m);
}

void on_related_open_pressed() {
  if (page3.related_folder.empty()) {
    set_state(related_open_button, WidgetState::disabled);
    return;
  }
  open_folder(page3.related_folder);
}

}  // namespace ui
