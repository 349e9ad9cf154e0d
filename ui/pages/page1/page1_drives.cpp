// Page 1's drive buttons: one radio button per drive.
#include "platform/platform.h"
#include "ui/pages/page1/page1.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "ui/tk/tk.h"

// Creates the drive buttons around one shared variable. Pressing a button stores its drive name
// there and then runs radiobutton_click, which loads that drive's root into the tree and then into
// the content list.
void radiobutton_disk_add(const std::vector<std::string>& disk) {
  for (size_t i = 0; i < disk.size(); ++i) {
    std::string rb = radiobutton_disk(i);
    tk::call({"ttk::radiobutton", rb, "-text", disk[i], "-value", disk[i], "-variable", radiobuttonDiskVar,
              "-command", "radiobutton_click"});
    // Buttons sit 45 pixels apart: index 0 at x 95, index 2 at 95 + 90 = 185.
    tk::place(rb, 95 + 45 * static_cast<int>(i), 10);
  }
}

void radiobutton_click() {
  std::string root = platform::drive_root(tk::get_var(radiobuttonDiskVar));
  // The tree goes first: if the drive cannot be entered or listed, the content list also keeps its
  // folder.
  if (!Listbox_dir_reload(root)) return;
  Listbox_Content_reload(root);
}
