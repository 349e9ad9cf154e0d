// Page 5's commands and bindings, from one table.
#include "settings/conf.h"
#include "store/store.h"
#include "ui/app.h"
#include "ui/pages/page5/page5.h"
#include "ui/pages/page5/page5_state.h"
#include "ui/pages/page5/page5_widgets.h"
#include "ui/pages/page_table.h"
#include "ui/pages/pages.h"

namespace ui {

// Pairs command names with handlers and, for some, a function that names what is worked on.
// build_page5_settings calls this last: a binding needs its quick-set button to exist, while Tk
// looks up a -command name only at the press.
void register_page5() {
  auto database = [] { return app.db_file; };
  // Evaluated at each press, before the handler runs, so a failed save names the folder chosen at
  // that moment.
  auto new_archive = [] { return page5.purge_dir_new; };
  std::vector<PageEntry> table = {
      {"", "", "Fn_DB_VACUUM", "数据库整理压缩", plain(on_compact_pressed), database},
      {"", "", "Fn_DB_Info", "数据库信息", plain(show_db_info), database},
      {"", "", "Fn_DB_Reset", "清空数据库", plain(on_db_reset_pressed), database},
      {"", "", "Fn_Conf_Button_Filesize", "最小处理文件尺寸设置", plain(on_min_size_pressed)},
      {"", "", "Fn_Conf_PurgeFileDialog", "选择归档目录", plain(on_archive_choose_pressed)},
      {"", "", "Fn_Conf_Button_PurgeDirSave", "归档目录设置", plain(on_archive_save_pressed), new_archive},
      {"", "", "Fn_OpenPayPal", "打开捐助页面", plain(on_paypal_pressed), [] { return store::state.url_paypal; }},
  };
  // The quick-set buttons pass themselves (%W): the pressed button's text
  // tells the value.
  auto on_quick_size = [](const tk::Words& args) {
    if (!args.empty()) on_quickset_pressed(args[0].str());
  };
  // These rows share one command: register_page_table creates it from the first row and only adds
  // a binding for the others, so the handler must suit every button.
  for (const auto& q : settings::quick_sizes())
    table.push_back({quickset_button_prefix + q.text,
                     "<Button-1>",
                     "Fn_Conf_QuickSet",
                     "最小处理文件尺寸设置",
                     on_quick_size,
                     {},
                     /*pass_widget=*/true});
  register_page_table(table);
}

}  // namespace ui
