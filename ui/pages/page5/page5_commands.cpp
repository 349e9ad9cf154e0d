// Page 5's commands and bindings, from one table.
#include "settings/conf.h"
#include "store/store.h"
#include "ui/app.h"
#include "ui/pages/page5/page5.h"
#include "ui/pages/page5/page5_widgets.h"
#include "ui/pages/page_table.h"
#include "ui/pages/pages.h"

void Page5_Register() {
  auto database = [] { return app.DB_File; };
  auto new_archive = [] { return page5.purge_dir_new; };
  std::vector<PageEntry> table = {
      {"", "", "Fn_DB_VACUUM", "数据库整理压缩", plain(button_Conf_DBV_click), database},
      {"", "", "Fn_DB_Info", "数据库信息", plain(Fn_DB_Info), database},
      {"", "", "Fn_DB_Reset", "清空数据库", plain(Fn_DB_Reset), database},
      {"", "", "Fn_Conf_Button_Filesize", "最小处理文件尺寸设置", plain(Fn_Conf_Button_Filesize)},
      {"", "", "Fn_Conf_PurgeFileDialog", "选择归档目录", plain(Fn_Conf_PurgeFileDialog)},
      {"", "", "Fn_Conf_Button_PurgeDirSave", "归档目录设置", plain(Fn_Conf_Button_PurgeDirSave), new_archive},
      {"", "", "Fn_OpenPayPal", "打开捐助页面", plain(Fn_OpenPayPal), [] { return store::state.url_paypal; }},
  };
  // The quick-set buttons pass themselves (%W): the pressed button's text
  // tells the value.
  auto quickset = [](const tk::Words& args) {
    if (!args.empty()) Fn_Conf_QuickSet(args[0].str());
  };
  for (const auto& q : settings::quick_sizes())
    table.push_back({quickset_button_prefix + q.text, "<Button-1>", "Fn_Conf_QuickSet", "最小处理文件尺寸设置", quickset,
                     {}, /*pass_widget=*/true});
  Fn_Page_Register(table);
}
