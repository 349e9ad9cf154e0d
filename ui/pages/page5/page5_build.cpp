// Page 5 builder: the settings frame (database maintenance, minimum file size
// with its quick-set row, archive folder) and the donation panel.
#include <string>
#include <vector>

#include "ui/pages/page5/page5.h"
#include "ui/pages/page5/page5_state.h"
#include "ui/pages/page5/page5_widgets.h"
#include "settings/conf.h"
#include "store/store.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/widget_state.h"
#include "ui/app.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/pages/pages.h"

namespace ui {

namespace {

tk::Obj row_caption_font() { return caption_font(settings_tab_label_font_size); }

void button(const std::string& path, const std::string& text, const std::string& command, int width = 0) {
  tk::Words w{"ttk::button", path, "-text", text, "-state", state_name(WidgetState::normal), "-command", command};
  if (width > 0) {
    w.emplace_back("-width");
    w.emplace_back(width);
  }
  tk::call(w);
}

void caption(const std::string& path, const std::string& text) {
  tk::call({"ttk::label", path, "-text", text, "-font", row_caption_font()});
}

}  // namespace

void build_page5_settings() {
  page5.purge_dir_new.clear();

  tk::call({"ttk::frame", settings_frame, "-width", 979, "-height", settings_tab_frame_conf_height, "-relief", "sunken",
            "-borderwidth", 1});
  tk::place(settings_frame, 0, 0);
  tk::call({"ttk::frame", donation_frame, "-width", 979, "-height", 252, "-relief", "sunken", "-borderwidth", 1});
  tk::place(donation_frame, 0, 290);

  // Database rows: a button at x 10 and its caption to the right.
  button(compact_button, "数据库整理压缩", "Fn_DB_VACUUM", settings_tab_button_width);
  tk::place(compact_button, 10, 10);
  caption(compact_caption, "数据库空间整理，缩小数据库所占空间。(请在没有其他操作时执行，否则可能无法执行）");
  tk::place(compact_caption, settings_tab_label_x, 10 + caption_dy);
  button(db_info_button, "更新数据库信息", "Fn_DB_Info", settings_tab_button_width);
  tk::place(db_info_button, 10, 50);
  caption(db_info_caption, "");
  tk::place(db_info_caption, settings_tab_label_x, 50 + caption_dy);
  button(db_reset_button, "清空数据库", "Fn_DB_Reset", settings_tab_button_width);
  tk::place(db_reset_button, 10, 90);
  caption(db_reset_caption, "清空所有数据，所有数据消失。【慎用】");
  tk::place(db_reset_caption, settings_tab_label_x, 90 + caption_dy);

  // Minimum-size row.
  tk::call({"text", min_size_text, "-width", settings_tab_text_width, "-height", 1, "-font",
            caption_font(settings_tab_text_font_size)});
  tk::place(min_size_text, 10 + settings_tab_text_x_add, 130 + caption_dy);
  button(min_size_button, "设置为最小处理文件尺寸", "Fn_Conf_Button_Filesize");
  tk::place(min_size_button, settings_tab_label_x, 130);
  caption(min_size_caption, "");
  tk::place(min_size_caption, settings_tab_orig_filesize_x, 130 + caption_dy);
  show_min_size();

  // Quick-set row: the position grows before each button is placed, so the
  // first one stands at 340. All eleven exist on every system.
  int quickset_x = settings_tab_label_x;
  caption(quickset_caption, "最小处理文件尺寸快捷输入：");
  tk::place(quickset_caption, quickset_x, 170 + caption_dy);
  quickset_x += settings_tab_quick_set_x_add;
  for (const auto& q : settings::quick_sizes()) {
    const std::string path = quickset_button_prefix + q.text;
    tk::call({"ttk::button", path, "-text", q.text, "-width", settings_tab_quick_set_button_width, "-state",
              state_name(WidgetState::normal)});
    quickset_x += quickset_step_x;
    tk::place(path, quickset_x, 170);
  }

  // Archive-folder rows.
  button(archive_choose_button, "选择新归档目录", "Fn_Conf_PurgeFileDialog", settings_tab_button_width);
  tk::place(archive_choose_button, 10, 210);
  caption(archive_dir_caption, "用于归档重复文件，以便手动清理。");
  tk::place(archive_dir_caption, settings_tab_label_x, 210 + caption_dy);
  show_archive_dir();
  button(archive_save_button, "设置为所选目录", "Fn_Conf_Button_PurgeDirSave", settings_tab_button_width);
  tk::place(archive_save_button, settings_tab_label_x, 250);
  caption(archive_new_caption, "新选择目录：");
  tk::place(archive_new_caption, settings_tab_label_x + settings_tab_new_dir_x_add, 250 + caption_dy);

  register_page5();
}

void build_page5_donation() {
  static const std::vector<std::string> lines = {
      "       捐    助",
      "",
      "* 如本软件有效的帮助了您 *",
      "",
      "   请扫描二维码给予捐助 -->",
      "",
      "捐助 10元、20元 均可，",
      "也可根据对您的帮助捐助其它额度。",
      "",
      "** 非常感谢您的支持 **",
      "",
      "您的捐助将有助于本软件的改进。",
      "如您对软件有建议，请发送邮件给我们，",
      "我们将认真对待您的建议。",
  };
  std::string donate_word;
  for (size_t i = 0; i < lines.size(); ++i) donate_word += (i ? "\n" : "") + lines[i];

  tk::call({"ttk::label", donation_caption, "-text", donate_word, "-font", caption_font(12)});
  tk::place(donation_caption, 10, 10);
  // Its fourteen lines fill the panel in 宋体; a face with taller lines is
  // drawn a size smaller where they would run past the panel's bottom.
  fit_label_height(donation_caption, 12, 252 - 2 - 10);

  // A named photo image lives until it is deleted, that is for the window's life.
  tk::call({"image", "create", "photo", donation_image, "-file", app.donate_file});
  tk::call({"ttk::label", donation_picture, "-image", donation_image});
  tk::place(donation_picture, 340, 5);

  tk::call({"ttk::label", paypal_caption, "-text", "PayPal支付网址：", "-font", caption_font(14)});
  tk::place(paypal_caption, 725, 5);

  tk::call({"text", paypal_text, "-font", caption_font(12), "-width", 26, "-height", 1});
  tk::place(paypal_text, 725, 35);
  tk::call({paypal_text, "insert", "insert", store::state.url_paypal});
  set_state(paypal_text, WidgetState::disabled);

  button(paypal_button, "在浏览器中打开", "Fn_OpenPayPal", settings_tab_paypal_width);
  tk::place(paypal_button, 725, 60);
}

}  // namespace ui
