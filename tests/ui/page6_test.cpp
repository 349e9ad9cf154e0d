// Page 6: the about text line by line, each guide section followed by its
// picture on a line of its own, the widget read-only.
#include <sstream>

#include "store/store.h"
#include "tests/ui/app_fixture.h"
#include "ui/tk/tk.h"
#include "ui/app.h"
#include "ui/pages/page6/page6.h"
#include "tests/support/test_files.h"

using namespace ui;

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

}  // namespace

class Page6Test : public AppTest {
 protected:
  std::string line(int n) {
    return tk::calls({about_view, "get", std::to_string(n) + ".0", std::to_string(n) + ".end"});
  }
};

TEST_F(Page6Test, AboutTextLinesWithTheirBlanks) {
  const std::string dashes(32, '-');
  const std::pair<int, std::string> expected[] = {
      {1, "岚舟重复文件清理软件"},
      {2, "软件版本：1.2.5"},
      {3, "发布时间：2020年1月"},
      {4, ""},
      {5, ""},
      {10, "  " + store::state.counter_url_run},
      {14, ""},
      {15, "软件发布信息："},
      {16, "  Ver1.2.5 2021年01月：清理八阿哥；性能、界面优化。macOS版首发。"},
      {20, "  Ver1.2.1 2020年11月：修复”文件扫描”界面偶发性显示异常。"},
      {22, "    文件清理后立即更新列表，不需要重新扫描。"},
      {27, "  Ver1.1   2020年11月："},
      {29, "    “重复处理”的“主操作目录”增加了“Enter”键进入目录，“Backspace”和“←”键返回上级目录。"},
      {30, "  Ver1.0   2020年 9月：发布"},
      {31, ""},
      {32, dashes},
      {33, "  使用说明：（三步清理重复文件）"},
      {34, dashes},
      {35, "1、第一步：设定要搜索重复文件的目录"},
      {36, " a) 点选“1、目录选取”标签。"},
      {44, "2、第二步：扫描已选取的目录"},
      {53, "3、第三步：浏览重复文件，选取要清理的文件删除或归档"},
      {62, " i) 提示：“主操作目录”，可以选择要保留的目录，也可以选择要清理的目录。"},
      {66, "4、操作记录"},
      {72, "5、软件设置"},
      {77, " e) 设置归档目录，归档的重复文件移入此目录。"},
  };
  for (auto& [n, text] : expected) EXPECT_EQ(text, line(n)) << "line " << n;
  // Lines 6 to 8 and 13 are ours: rights, release site, feedback, comments page.
  EXPECT_NE(std::string::npos, line(7).find(TS_URL_SITE));
  EXPECT_NE(std::string::npos, line(8).find(TS_FEEDBACK_MAIL));
  EXPECT_EQ(std::string("  ") + TS_URL_COMMENTS, line(13));
  EXPECT_EQ(34u, lines_of(page6.txt_version).size());
  EXPECT_EQ('\n', page6.txt_version.back());
}

TEST_F(Page6Test, EachPictureStandsAloneOnItsLineAfterItsSection) {
  auto dump = tk::call({about_view, "dump", "-image", "1.0", "end"}).elements();
  // dump gives triples: "image", name, index.
  ASSERT_EQ(15u, dump.size());
  const char* expected_index[] = {"41.0", "50.0", "63.0", "69.0", "78.0"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(page6.images[i], dump[i * 3 + 1].str());
    EXPECT_EQ(expected_index[i], dump[i * 3 + 2].str());
    // The picture is followed directly by the line break that ends its line,
    // and two empty lines separate it from the next section.
    int n = std::stoi(expected_index[i]);
    EXPECT_EQ("", line(n));
    EXPECT_EQ(std::to_string(n) + ".1", tk::calls({about_view, "index", std::to_string(n) + ".end"}));
    EXPECT_EQ("", line(n + 1));
    EXPECT_EQ("", line(n + 2));
  }
  // The pictures are FA to FE from the guide folder beside the program.
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(app.program_dir + test_files::native("/guide/F") + std::string(1, static_cast<char>('A' + i)) + ".gif",
              tk::calls({page6.images[i], "cget", "-file"}));
  EXPECT_EQ("81.0", tk::calls({about_view, "index", "insert"}));
  EXPECT_EQ(5, page6.guide_count);
}

TEST_F(Page6Test, TextIsReadOnlyWithItsOptions) {
  EXPECT_EQ("disabled", tk::calls({about_view, "cget", "-state"}));
  std::string before = tk::calls({about_view, "get", "1.0", "end"});
  tk::call({"focus", "-force", about_view});
  tk::call({"event", "generate", about_view, "<KeyPress>", "-keysym", "a"});
  tk::call({about_view, "insert", "1.0", "x"});
  pump();
  EXPECT_EQ(before, tk::calls({about_view, "get", "1.0", "end"}));
  const std::pair<const char*, const char*> options[] = {
      {"-relief", "flat"}, {"-borderwidth", "0"}, {"-spacing1", "6"}, {"-spacing2", "6"},
      {"-padx", "10"},     {"-pady", "10"},       {"-width", "118"},  {"-wrap", "char"},
  };
  for (auto& [opt, value] : options) EXPECT_EQ(value, tk::calls({about_view, "cget", opt})) << opt;
  // 25 lines, or as many as the 545-pixel page (one-pixel border) holds
  // where the font's lines are taller.
  const long long lines = tk::call({about_view, "cget", "-height"}).integer();
  EXPECT_LE(lines, 25);
  EXPECT_LE(tk::call({"winfo", "reqheight", about_view}).integer(), 543);
  if (lines < 25) {
    tk::configure(about_view, {"-height", lines + 1});
    EXPECT_GT(tk::call({"winfo", "reqheight", about_view}).integer(), 543) << "one line more would fit";
    tk::configure(about_view, {"-height", lines});
  }
  EXPECT_EQ(about_view_yscroll + " set", tk::calls({about_view, "cget", "-yscrollcommand"}));
}
