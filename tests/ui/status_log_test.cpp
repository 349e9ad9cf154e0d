// The status bar and the operation log in the running window, and page 4.
#include <regex>

#include "platform/platform.h"
#include "store/reporter.h"
#include "ui/status_log.h"
#include "ui/widget_names.h"
#include "tests/ui/app_fixture.h"
#include "ui/tk/tk.h"

using namespace ui;

// Runs the status and log calls against the started window and reads the outcome back from Tk
// variables and list rows. Texts go in either directly, through Fn_Status_Update and
// Fn_Log_Insert, or through window_reporter(), and both ways must reach the same label variable
// and list. The log's state sits in three places, the rows of tv_Log, status_log.Log_Counter and
// the count label's variable, and the tests hold these in step.
class StatusLogTest : public AppTest {};

TEST_F(StatusLogTest, StatusShowsTextsAndNumbersAsDigits) {
  show_status(std::string("扫描中 [exec touch x] $HOME {"));
  EXPECT_EQ("扫描中 [exec touch x] $HOME {", tk::get_var(status_var));
  show_status(store::Value{int64_t{1234567}});
  EXPECT_EQ("1234567", tk::get_var(status_var));
  window_reporter().status("经由报告器");
  EXPECT_EQ("经由报告器", tk::get_var(status_var));
}

// A click that waits while a message is set runs its handler to its end
// inside show_status (and inside add_log_entry the same way).
TEST_F(StatusLogTest, PendingButtonPressIsHandledInsideTheUpdate) {
  int clicks = 0;
  tk::create_command("test_button_click", [&](const tk::Words&) { ++clicks; });
  const std::string button = ".test_button";
  tk::call({"ttk::button", button, "-text", "按钮", "-command", "test_button_click"});
  tk::place(button, 600, 570);
  pump();
  auto press = [&] {
    for (const char* ev : {"<Enter>", "<ButtonPress-1>", "<ButtonRelease-1>"})
      tk::call({"event", "generate", button, ev, "-x", 5, "-y", 5, "-when", "tail"});
  };
  press();
  EXPECT_EQ(0, clicks);  // queued, not yet handled
  show_status(std::string("处理中"));
  EXPECT_EQ(1, clicks);
  press();
  add_log_entry("删除", "成功", "/a");
  EXPECT_EQ(2, clicks);
}

// A timer that is due and what the display server sent (the pointer
// entering a widget after a warp) are handled inside show_status too,
// although the window queued neither itself.
TEST_F(StatusLogTest, DueTimersAndEventsFromTheDisplayAreHandledInsideTheUpdate) {
  int timers = 0;
  tk::after(0, [&] { ++timers; });
  show_status(std::string("处理中"));
  EXPECT_EQ(1, timers);

  // The crossing events of a warp are the X server's own.
  if (tk::calls({"tk", "windowingsystem"}) != "x11") return;
  int entered = 0;
  tk::create_command("test_area_entered", [&](const tk::Words&) { ++entered; });
  // A window of its own in the screen's corner, outside the centred main
  // windows of the tests that share the display: the pointer warped into it
  // lands in it, whatever those windows do meanwhile.
  const std::string area = ".test_area";
  tk::call({"toplevel", area, "-width", 40, "-height", 40});
  tk::call({"wm", "overrideredirect", area, 1});
  tk::call({"wm", "geometry", area, "+1230+970"});
  tk::call({"raise", area});
  tk::bind(area, "<Enter>", "test_area_entered");
  pump();
  ASSERT_EQ(0, entered);
  // The warp is made when the window is idle, and the idle update waits
  // for the server, whose crossing events have then arrived unhandled.
  tk::call({"event", "generate", area, "<Motion>", "-warp", 1, "-x", 20, "-y", 20});
  tk::update_idletasks();
  EXPECT_EQ(0, entered);
  show_status(std::string("处理中"));
  EXPECT_EQ(1, entered);
}

TEST_F(StatusLogTest, LogStartsEmptyAndAppendsRowsInCallOrderWithLocalTime) {
  EXPECT_TRUE(tk::tree_children(log_view).empty());
  EXPECT_EQ("0 项", tk::get_var(log_count_var));
  EXPECT_EQ(0, status_log.log_counter);

  std::string before = platform::local_time_text();
  add_log_entry("扫描目录", "失败", "/home/a [b] {c}");
  window_reporter().log("生成校验码", "失败", "/home/$d\"");
  std::string after = platform::local_time_text();

  auto rows = tk::tree_children(log_view);
  ASSERT_EQ(2u, rows.size());
  auto first = tk::tree_values(log_view, rows[0]);
  auto second = tk::tree_values(log_view, rows[1]);
  ASSERT_EQ(4u, first.size());
  EXPECT_EQ((std::vector<std::string>{"扫描目录", "失败", "/home/a [b] {c}"}),
            std::vector<std::string>(first.begin() + 1, first.end()));
  EXPECT_EQ((std::vector<std::string>{"生成校验码", "失败", "/home/$d\""}),
            std::vector<std::string>(second.begin() + 1, second.end()));
  // The time of each call, in order; two calls within one second share it.
  EXPECT_TRUE(std::regex_match(first[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << first[0];
  EXPECT_LE(before, first[0]);
  EXPECT_LE(first[0], second[0]);
  EXPECT_LE(second[0], after);
  if (before == after) {
    EXPECT_EQ(first[0], second[0]);
  }
  EXPECT_EQ("2 项", tk::get_var(log_count_var));
}

TEST_F(StatusLogTest, CountUsesThousandsSeparatorsAndListNeitherScrollsNorSelects) {
  for (int i = 1; i <= 1000; ++i) {
    add_log_entry("删除", "成功", "/f" + std::to_string(i));
    if (i == 999) {
      EXPECT_EQ("999 项", tk::get_var(log_count_var));
    }
  }
  EXPECT_EQ("1,000 项", tk::get_var(log_count_var));
  EXPECT_EQ(1000, status_log.log_counter);
  auto rows = tk::tree_children(log_view);
  ASSERT_EQ(1000u, rows.size());
  EXPECT_EQ("/f1000", tk::tree_values(log_view, rows.back())[3]);
  EXPECT_TRUE(tk::tree_selection(log_view).empty());
  EXPECT_EQ("0.0", tk::call({log_view, "yview"}).elements()[0].str());
}

TEST_F(StatusLogTest, RowThatCannotBeAddedLeavesTheCountAlone) {
  add_log_entry("删除", "成功", "/a");
  tk::call({"destroy", log_view});
  EXPECT_THROW(add_log_entry("删除", "成功", "/b"), tk::TkError);
  EXPECT_EQ(1, status_log.log_counter);
  EXPECT_EQ("1 项", tk::get_var(log_count_var));
}

TEST_F(StatusLogTest, PageFourWidgets) {
  auto place_xy = [](const std::string& w) {
    auto info = tk::call({"place", "info", w}).elements();
    std::string x, y;
    for (size_t i = 0; i + 1 < info.size(); i += 2) {
      if (info[i].str() == "-x") x = info[i + 1].str();
      if (info[i].str() == "-y") y = info[i + 1].str();
    }
    return x + "," + y;
  };
  EXPECT_EQ("记录数量：", tk::calls({log_caption, "cget", "-text"}));
  EXPECT_EQ("10,10", place_xy(log_caption));
  EXPECT_EQ("88,12", place_xy(log_count));
  EXPECT_EQ("10,33", place_xy(log_view_frame));
  EXPECT_EQ("browse", tk::calls({log_view, "cget", "-selectmode"}));
  EXPECT_EQ("23", tk::calls({log_view, "cget", "-height"}));
  EXPECT_EQ("headings", tk::calls({log_view, "cget", "-show"}));
  const struct {
    const char* id;
    const char* heading;
    int width;
    const char* anchor;
  } columns[] = {
      {"c1", "时间", 150, "e"}, {"c2", "操作", 100, "e"}, {"c3", "处理结果", 100, "e"}, {"c4", "文件、目录", 590, "w"}};
  for (auto& c : columns) {
    EXPECT_EQ(c.heading, tk::calls({log_view, "heading", c.id, "-text"}));
    EXPECT_EQ(std::to_string(c.width), tk::calls({log_view, "column", c.id, "-width"}));
    EXPECT_EQ(c.anchor, tk::calls({log_view, "column", c.id, "-anchor"}));
  }
  // The bars scroll the list and follow it.
  EXPECT_EQ(log_view + "_VScroll1 set", tk::calls({log_view, "cget", "-yscrollcommand"}));
  EXPECT_EQ(log_view + "_HScroll1 set", tk::calls({log_view, "cget", "-xscrollcommand"}));
}
