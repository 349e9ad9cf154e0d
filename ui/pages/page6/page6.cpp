// Page 6: the about text and the guide, five sections each followed by its
// picture, in one read-only text.
#include "ui/pages/page6/page6.h"

#include "platform/platform.h"
#include "store/store.h"
#include "ui/tk/tk.h"
#include "ui/widget_state.h"
#include "ui/app.h"
#include "ui/layout.h"
#include "ui/widgets.h"
#include "ui/pages/pages.h"

namespace ui {

Page6State page6;

// The about text: one entry per line; every line ends with a line break.
std::vector<std::string> about_lines() {
  return {
      "岚舟重复文件清理软件",
      "软件版本：1.2.5",
      "发布时间：2020年1月",
      "",
      "",
      "本软件由 TwinSweep 开发者开发，开发者拥有本软件的全部权利并保留一切权利。",
      std::string("软件发布网址：") + TS_URL_SITE,
      std::string("建议与反馈：") + TS_FEEDBACK_MAIL,
      "★本软件不收集客户信息，仅在每次软件打开时会访问下面的网址，用以统计软件运行次数（所有用户）：",
      "  " + store::state.counter_url_run,
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line of text, split to fit the column limit
      "  "
      "使用数据仅供参考，非准确数据。如您不想本程序访问该网址或使用网络，请自行在系统防火墙内关闭本软件的互联网访问权限"
      "。",
      "★如您想了解本软件总运行次数（所有用户），或对软件有任何问题、建议，可以访问下面网址并发布评论：",
      std::string("  ") + TS_URL_COMMENTS,
      "",
      "软件发布信息：",
      "  Ver1.2.5 2021年01月：清理八阿哥；性能、界面优化。macOS版首发。",
      "  Ver1.2.4 2020年12月：修复异常。",
      "  Ver1.2.3 2020年12月：修复异常闪退；降低内存使用；优化性能。",
      "  Ver1.2.2 2020年11月：提升软件性能。",
      "  Ver1.2.1 2020年11月：修复”文件扫描”界面偶发性显示异常。",
      "  Ver1.2.0 2020年11月：",
      "    文件清理后立即更新列表，不需要重新扫描。",
      "    默认处理所有大小的文件。",
      "    状态栏中显示清理进度。",
      "    “文件扫描”增加“刷新”按钮，在清理文件后点击可以更新目录统计信息。",
      "    自适应显示文件尺寸。",
      "  Ver1.1   2020年11月：",
      "    优化“重复处理”显示速度。",
      "    “重复处理”的“主操作目录”增加了“Enter”键进入目录，“Backspace”和“←”键返回上级目录。",
      "  Ver1.0   2020年 9月：发布",
      "",
      "--------------------------------",
      "  使用说明：（三步清理重复文件）",
      "--------------------------------",
  };
}

std::vector<std::string> guide_texts() {
  // Within a section the lines are joined by one line break; a section has
  // none at its end.
  return {
      "1、第一步：设定要搜索重复文件的目录"
      "\n"
      " a) 点选“1、目录选取”标签。"
      "\n"
      " b) 选取要操作的盘符。"
      "\n"
      " c) 选取右侧列表“目录内容”中的目录，点击列表右上方的“设为分析目录”。"
      "\n"
      " d) 做过扫描的目录会显示目录占用的容量、文件数量等信息。"
      "\n"
      " e) 两侧的目录，均可双击进入，显示目录中的内容。",
      "2、第二步：扫描已选取的目录"
      "\n"
      " a) 点选“2、文件扫描”标签。"
      "\n"
      " b) 点选目录，再点击“扫描目录、生成文件校验码”。"
      "\n"
      " c) 状态栏会显示扫描进度。根据目录文件多少和大小，会耗费不同的时间。"
      "\n"
      " d) 扫描完成后，会显示目录容量，重复文件数量、容量等信息。"
      "\n"
      " e) "
      "“清空全部统计缓存”——为了提升速度，目录在浏览时会保存统计缓存，如果目录变更，需要手动清理缓存。清理缓存请点击右上"
      "角的“清空全部统计缓存”。此外，每次扫描目录，都会清空该目录的统计缓存。",
      "3、第三步：浏览重复文件，选取要清理的文件删除或归档"
      "\n"
      " a) 点选“3、重复处理”标签。"
      "\n"
      " b) "
      "在“主操作目录”选取要清查的目录，双击鼠标或按[回车键]可以进入目录选择子目录，按[←键]或[向左删除键]"
      "可返回上级目录。如目录文件多，第一次点击会耗费较长，再次点击会调用缓存提速。"
      "\n"
      " c) 下方“文件清单”会显示目录内的重复文件和所在目录信息。"
      "\n"
      " d) 右侧“相关目录”会显示重复文件所在目录，以及重复文件数量和所占容量。"
      "\n"
      " e) 选取“相关目录”后，“文件清单”内的文件会限制在“主操作目录”和“相关目录”内。"
      "\n"
      " f) 通过选择“选相关目录文件”等按钮选择要清理的文件。通过按住键盘Ctrl键加鼠标点击文件，可以增加或取消文件选择。"
      "\n"
      " g) 文件选取完成后即可点击“删除已选文件”或“归档已选文件”。"
      "\n"
      " h) 完成后会弹出对话框告知处理结果，详情处理信息见“操作记录” 标签。"
      "\n"
      " i) 提示：“主操作目录”，可以选择要保留的目录，也可以选择要清理的目录。",
      "4、操作记录"
      "\n"
      " a) 目录访问、扫描、生成校验码一类的操作，如果遇到异常，例如无法访问目录，无法读取文件，均会在此处记录下来。"
      "\n"
      " b) 删除、归档操作，会将每个文件的处理结果列在表中。",
      "5、软件设置"
      "\n"
      " a) 清空标记目录和扫描数据，用于重置软件。"
      "\n"
      " b) 使用一段时间后，用于整理、压缩数据库使用空间。"
      "\n"
      " c) 更新数据库信息，以便了解数据位置和占用容量。"
      "\n"
      " d) 根据需要处理的文件设置最小文件大小，以便过滤忽略的重复文件。下面一排是快捷输入按钮。"
      "\n"
      " e) 设置归档目录，归档的重复文件移入此目录。",
  };
}

std::string guide_picture_path(char letter) {
  const std::string& sep = platform::kPathSeparator;
  return app.program_dir + sep + "guide" + sep + "F" + letter + ".gif";
}

void build_page6() {
  page6.guide_sections = guide_texts();

  tk::call({"text",         about_view,
            "-relief",      "flat",
            "-borderwidth", 0,
            "-spacing1",    6,
            "-spacing2",    6,
            "-padx",        10,
            "-pady",        10,
            "-font",        caption_font(about_font_size),
            "-state",       state_name(WidgetState::disabled),
            "-height",      25,
            "-width",       118});
  // 25 lines fill the page in 宋体; a face with taller lines gets as many
  // lines as the page holds, so the text's bottom and its scroll bar's
  // arrow stay in sight. (The page has a one-pixel border.)
  for (int lines = 25; lines > 1 && tk::call({"winfo", "reqheight", about_view}).integer() > notebook_height - 2;)
    tk::configure(about_view, {"-height", --lines});
  tk::call({"grid", about_view, "-row", 0, "-column", 0, "-sticky", "nsew"});
  tk::call({"ttk::scrollbar", about_view_yscroll, "-orient", "vertical", "-command",
            tk::Obj(tk::Words{about_view, "yview"})});
  tk::call({"grid", about_view_yscroll, "-row", 0, "-column", 1, "-sticky", "ns"});
  tk::call({about_view, "configure", "-yscrollcommand", tk::Obj(tk::Words{about_view_yscroll, "set"})});

  page6.txt_version.clear();
  for (auto& line : about_lines()) page6.txt_version += line + "\n";

  set_state(about_view, WidgetState::normal);
  tk::call({about_view, "insert", "insert", page6.txt_version});

  // All five pictures are loaded before anything more is inserted; a missing
  // or unreadable one throws and ends start-up.
  page6.images.clear();
  for (char letter = 'A'; letter <= 'E'; ++letter) page6.images.push_back(tk::photo_load(guide_picture_path(letter)));

  page6.guide_count = 0;
  for (auto& img : page6.images) {
    tk::call({about_view, "insert", "insert", page6.guide_sections[page6.guide_count] + "\n"});
    tk::call({about_view, "image", "create", "insert", "-image", img});
    tk::call({about_view, "insert", "insert", "\n\n\n"});
    ++page6.guide_count;
  }
  set_state(about_view, WidgetState::disabled);
}

}  // namespace ui
