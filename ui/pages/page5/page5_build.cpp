// Page 5 builder: the settings frame (database maintenance, minimum file size
// with its quick-set row, archive folder) and the donation panel.
#include <string>
#include <vector>

#include "ui/pages/page5/page5.h"
#include "ui/pages/page5/page5_widgets.h"
#include "settings/conf.h"
#include "store/store.h"
#include "ui/widget_names.h"
#include "ui/tk/tk.h"
#include "ui/app.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/pages/pages.h"

namespace {

tk::Obj caption_font() { return label_font(Ww_ConfTab_Label_Font_Size); }

void button(const std::string& path, const std::string& text, const std::string& command, int width = 0) {
  tk::Words w{"ttk::button", path, "-text", text, "-state", "normal", "-command", command};
  if (width > 0) {
    w.emplace_back("-width");
    w.emplace_back(width);
  }
  tk::call(w);
}

void caption(const std::string& path, const std::string& text) {
  tk::call({"ttk::label", path, "-text", text, "-font", caption_font()});
}

}  // namespace

void Page5_Settings_Build() {
  page5.purge_dir_new.clear();

  tk::call({"ttk::frame", frame_Conf, "-width", 979, "-height", Ww_ConfTab_FrameConf_height, "-relief", "sunken",
            "-borderwidth", 1});
  tk::place(frame_Conf, 0, 0);
  tk::call({"ttk::frame", frame_donate, "-width", 979, "-height", 252, "-relief", "sunken", "-borderwidth", 1});
  tk::place(frame_donate, 0, 290);

  // Database rows: a button at x 10 and its caption to the right.
  button(button_Conf_DBV, "数据库整理压缩", "Fn_DB_VACUUM", Ww_ConfTab_Button_width);
  tk::place(button_Conf_DBV, 10, 10);
  caption(label_Conf_DBV, "数据库空间整理，缩小数据库所占空间。(请在没有其他操作时执行，否则可能无法执行）");
  tk::place(label_Conf_DBV, Ww_ConfTab_label_x, 10 + label_y_str);
  button(button_Conf_DBInfo, "更新数据库信息", "Fn_DB_Info", Ww_ConfTab_Button_width);
  tk::place(button_Conf_DBInfo, 10, 50);
  caption(label_Conf_DBInfo, "");
  tk::place(label_Conf_DBInfo, Ww_ConfTab_label_x, 50 + label_y_str);
  button(button_Conf_DBReset, "清空数据库", "Fn_DB_Reset", Ww_ConfTab_Button_width);
  tk::place(button_Conf_DBReset, 10, 90);
  caption(label_Conf_DBReset, "清空所有数据，所有数据消失。【慎用】");
  tk::place(label_Conf_DBReset, Ww_ConfTab_label_x, 90 + label_y_str);

  // Minimum-size row.
  tk::call({"text", text_FileSize_Min, "-width", Ww_ConfTab_Text_width, "-height", 1, "-font",
            label_font(Ww_ConfTab_Text_Font_Size)});
  tk::place(text_FileSize_Min, 10 + Ww_ConfTab_Text_x_add, 130 + label_y_str);
  button(Button_Conf_Filesize, "设置为最小处理文件尺寸", "Fn_Conf_Button_Filesize");
  tk::place(Button_Conf_Filesize, Ww_ConfTab_label_x, 130);
  caption(label_Conf_Currsize, "");
  tk::place(label_Conf_Currsize, Ww_ConfTab_OrigFilesize_x, 130 + label_y_str);
  Fn_Conf_label_Currsize();

  // Quick-set row: the position grows before each button is placed, so the
  // first one stands at 340. All eleven exist on every system.
  int label_x_Conf_Quickset = Ww_ConfTab_label_x;
  caption(label_Conf_Filesize_Quick, "最小处理文件尺寸快捷输入：");
  tk::place(label_Conf_Filesize_Quick, label_x_Conf_Quickset, 170 + label_y_str);
  label_x_Conf_Quickset += Ww_ConfTab_QuickSet_x_add;
  for (const auto& q : settings::quick_sizes()) {
    const std::string path = quickset_button_prefix + q.text;
    tk::call({"ttk::button", path, "-text", q.text, "-width", Ww_ConfTab_QuickSet_Button_width, "-state", "normal"});
    label_x_Conf_Quickset += label_x_Conf_Quickset_step;
    tk::place(path, label_x_Conf_Quickset, 170);
  }

  // Archive-folder rows.
  button(button_Conf_PurgeDir, "选择新归档目录", "Fn_Conf_PurgeFileDialog", Ww_ConfTab_Button_width);
  tk::place(button_Conf_PurgeDir, 10, 210);
  caption(label_Conf_PurgeDir, "用于归档重复文件，以便手动清理。");
  tk::place(label_Conf_PurgeDir, Ww_ConfTab_label_x, 210 + label_y_str);
  Fn_label_Purge_Dir();
  button(button_Conf_PurgeDir_new, "设置为所选目录", "Fn_Conf_Button_PurgeDirSave", Ww_ConfTab_Button_width);
  tk::place(button_Conf_PurgeDir_new, Ww_ConfTab_label_x, 250);
  caption(label_Conf_PurgeDir_new, "新选择目录：");
  tk::place(label_Conf_PurgeDir_new, Ww_ConfTab_label_x + Ww_ConfTab_NewDir_x_add, 250 + label_y_str);

  Page5_Register();
}

void Page5_Donate_Build() {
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

  tk::call({"ttk::label", label_donate, "-text", donate_word, "-font", label_font(12)});
  tk::place(label_donate, 10, 10);
  // Its fourteen lines fill the panel in 宋体; a face with taller lines is
  // drawn a size smaller where they would run past the panel's bottom.
  fit_label_height(label_donate, 12, 252 - 2 - 10);

  // A named photo image lives until it is deleted, that is for the window's life.
  tk::call({"image", "create", "photo", donate_img, "-file", app.donate_File});
  tk::call({"ttk::label", label_donate_img, "-image", donate_img});
  tk::place(label_donate_img, 340, 5);

  tk::call({"ttk::label", label_donate_paypal, "-text", "PayPal支付网址：", "-font", label_font(14)});
  tk::place(label_donate_paypal, 725, 5);

  tk::call({"text", text_donate_paypal, "-font", label_font(12), "-width", 26, "-height", 1});
  tk::place(text_donate_paypal, 725, 35);
  tk::call({text_donate_paypal, "insert", "insert", store::state.url_paypal});
  tk::set_state(text_donate_paypal, "disabled");

  button(button_donate_paypal, "在浏览器中打开", "Fn_OpenPayPal", Ww_ConfTab_paypal_width);
  tk::place(button_donate_paypal, 725, 60);
}
