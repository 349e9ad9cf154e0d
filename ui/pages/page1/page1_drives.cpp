// Page 1's drive buttons: one radio button per drive.
#include "platform/platform.h"
#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/tk/tk.h"

namespace ui {

void add_drive_buttons(const std::vector<std::string>& disk) {
  for (size_t i = 0; i < disk.size(); ++i) {
    std::string rb = drive_button(i);
    tk::call({"ttk::radiobutton", rb, "-text", disk[i], "-value", disk[i], "-variable", drive_var, "-command",
              "radiobutton_click"});
    tk::place(rb, 95 + 45 * static_cast<int>(i), 10);
  }
}

void on_drive_chosen() {
  std::string root = platform::drive_root(tk::get_var(drive_var));
  if (!show_folder_tree(root)) return;
  show_content_list(root);
}

}  // namespace ui
