// Page 1's folder tree: the working folder, text_Path, the sub-folders of the
// current folder and the up button.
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

void Fn_wg_Main_Path_DO_Clean() {
  tk::tree_clear(wg_tv_Main_Path);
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

bool Listbox_dir_reload(const std::string& listpath) {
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
    window_reporter().log("扫描目录", "失败", store::log_subject(platform::escape_invalid_utf8(listpath), store::failure_reason(err)));
    return false;
  };
  try {
    platform::change_dir(listpath);
  } catch (const std::system_error& err) {
    return refuse(err);
  }
  if (page1.current_path != listpath) {
    DeferredLog skipped;
    std::vector<std::string> dir_list;
    try {
      dir_list = scan::subfolder_names(skipped, listpath);
    } catch (const std::system_error& err) {
      return refuse(err);
    }
    scan::sort_names(dir_list);
    Fn_wg_Main_Path_DO_Clean();
    for (auto& name : dir_list) {
      std::string id = tk::tree_insert(wg_tv_Main_Path, {platform::escape_invalid_utf8(name)});
      page1.tree_names.emplace(std::move(id), name);
    }
    page1.current_path = listpath;
    tk::set_var(labelDirCountVar, store::with_thousands_separators(store::Value(static_cast<int64_t>(dir_list.size()))) + " 项");
    skipped.replay(window_reporter());
  }
  tk::text_replace(text_Path, platform::escape_invalid_utf8(platform::current_dir()));
  return true;
}

// The folder name behind the tree row selected last, "" with none selected.
static bool selected_tree_name(std::string& name) {
  auto sel = tk::tree_selection(wg_tv_Main_Path);
  if (sel.empty()) return false;
  auto it = page1.tree_names.find(sel.back());
  if (it != page1.tree_names.end()) {
    name = it->second;
  } else {
    auto values = tk::tree_values(wg_tv_Main_Path, sel.back());
    if (values.empty()) return false;
    name = values[0];
  }
  return true;
}

void Fn_wg_tv_Main_Path_Selected() {
  std::string name;
  if (!selected_tree_name(name)) return;
  Listbox_Content_reload(platform::join(page1.current_path, name));
}

void Fn_wg_tv_Main_Path_Double1() {
  std::string name;
  if (!selected_tree_name(name)) return;
  Listbox_dir_reload(platform::join(page1.current_path, name));
}

void Button_PathUp_command() {
  // dir_name keeps a root as it is, so "↑.." at the root stays there.
  if (!Listbox_dir_reload(platform::dir_name(platform::current_dir()))) return;
  Listbox_Content_reload(page1.current_path);
}
