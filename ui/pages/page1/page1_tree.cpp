// Page 1's folder tree: the working folder, current_folder_text, the
// sub-folders of the current folder and the up button.
#include <system_error>

#include "platform/platform.h"
#include "ui/pages/page1/page1.h"
#include "scan/folder_listing.h"
#include "ui/pages/page1/deferred_log.h"
#include "ui/pages/page1/page1_state.h"
#include "ui/pages/page1/page1_widgets.h"
#include "store/format.h"
#include "store/reporter.h"
#include "ui/status_log.h"
#include "ui/tk/tk.h"

namespace ui {

void clear_folder_tree() {
  tk::tree_clear(folder_tree_view);
  page1.tree_names.clear();
}

// The working folder, "" when it has gone.
static std::string working_folder() {
  try {
    return platform::current_dir();
  } catch (const std::system_error&) {
    return "";
  }
}

bool show_folder_tree(const std::string& folder) {
  // A folder that cannot be entered or listed leaves the pane on the folder
  // the user was in, so that "↑.." and the tree still lead somewhere.
  const std::string before = working_folder();
  auto refuse = [&](const std::system_error& err) {
    if (!before.empty()) {
      try {
        platform::change_dir(before);
      } catch (const std::system_error&) {
      }
    }
    window_reporter().log("扫描目录", "失败",
                          store::log_subject(platform::escape_invalid_utf8(folder), store::failure_reason(err)));
    return false;
  };
  try {
    platform::change_dir(folder);
  } catch (const std::system_error& err) {
    return refuse(err);
  }
  if (page1.current_path != folder) {
    DeferredLog skipped;
    std::vector<std::string> dir_list;
    try {
      dir_list = scan::subfolder_names(skipped, folder);
    } catch (const std::system_error& err) {
      return refuse(err);
    }
    scan::sort_names(dir_list);
    clear_folder_tree();
    for (auto& name : dir_list) {
      std::string id = tk::tree_insert(folder_tree_view, {platform::escape_invalid_utf8(name)});
      page1.tree_names.emplace(std::move(id), name);
    }
    page1.current_path = folder;
    tk::set_var(folder_tree_count_var,
                store::with_thousands_separators(store::Value(static_cast<int64_t>(dir_list.size()))) + " 项");
    skipped.replay(window_reporter());
  }
  tk::text_replace(current_folder_text, platform::escape_invalid_utf8(platform::current_dir()));
  return true;
}

// The folder name behind the tree row selected last, "" with none selected.
static bool selected_tree_name(std::string& name) {
  auto sel = tk::tree_selection(folder_tree_view);
  if (sel.empty()) return false;
  auto it = page1.tree_names.find(sel.back());
  if (it != page1.tree_names.end()) {
    name = it->second;
  } else {
    auto values = tk::tree_values(folder_tree_view, sel.back());
    if (values.empty()) return false;
    name = values[0];
  }
  return true;
}

void on_folder_tree_select() {
  std::string name;
  if (!selected_tree_name(name)) return;
  show_content_list(platform::join(page1.current_path, name));
}

void on_folder_tree_double_click() {
  std::string name;
  if (!selected_tree_name(name)) return;
  show_folder_tree(platform::join(page1.current_path, name));
}

void on_folder_up_pressed() {
  // dir_name keeps a root as it is, so "↑.." at the root stays there.
  if (!show_folder_tree(platform::dir_name(platform::current_dir()))) return;
  show_content_list(page1.current_path);
}

}  // namespace ui
