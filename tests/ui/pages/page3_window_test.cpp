// Page 3 in the real window: the home list after start-up, navigation by
// clicks and keys, related folders, the selection buttons, a delete run
// answered by the test, the archive warnings, the one-writer guard, opening
// a folder, and a newer request overtaking a running rebuild.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ui/pages/page3/page3.h"
#include "ui/pages/page3/page3_state.h"
#include "ui/pages/page3/page3_widgets.h"
#include "platform/platform.h"
#include "ui/pages/page5/page5_widgets.h"
#include "scan/hash.h"
#include "store/db.h"
#include "store/pathlevel.h"
#include "store/schema.h"
#include "store/store.h"
#include "ui/widget_names.h"
#include "store/writer_guard.h"
#include "tests/support/file_rows.h"
#include "tests/support/scoped_env.h"
#include "tests/ui/app_fixture.h"
#include "tests/support/recording_reporter.h"
#include "tests/support/stat_time.h"
#include "tests/support/test_files.h"
#include "ui/tk/tk.h"

using namespace ui;

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

Names sorted(Names n) {
  std::sort(n.begin(), n.end());
  return n;
}

class Page3Window : public AppTest {
 protected:
  // The marked folder main_dir holds a pair (a/x.txt, b/x.txt) and one copy of a
  // second pair whose other copy lies in other_dir, outside every marked folder.
  // Names with a blank and Chinese characters go over whole everywhere.
  void before_start_up() override {
    main_dir = home.mkdir("数据 m") + platform::kPathSeparator;
    other_dir = home.mkdir("other o") + platform::kPathSeparator;
    test_files::make_dirs(data_folder(home.path()));
    store::Db db(database_file(home.path()));
    store::create_schema(db);
    ax = record(db, main_dir + test_files::native("a/x.txt"), "pair one");
    bx = record(db, main_dir + test_files::native("b/x.txt"), "pair one");
    ay = record(db, main_dir + test_files::native("a/y.txt"), "pair two!");
    oy = record(db, other_dir + "y.txt", "pair two!");
    record(db, main_dir + test_files::native("c/single.txt"), "alone");
    count_copies(db);
    db.execute("insert into target_path (pathname) values (?)", {main_dir});
    db.commit();
  }

  // A real file and its row; `rel_path` may name its folders with '/'.
  std::string record(store::Db& db, const std::string& rel_path, const std::string& content) {
    std::string path = test_files::native(rel_path);
    test_files::write_file(path, content);
    RecordingReporter r;
    insert_file_row(db, path, test_files::file_size(path), scan::recorded_digest(r, path), store::kNoValue,
                    recorded_mtime(path));
    return path;
  }

  // Each row's number of copies, as a scan's recount leaves it.
  static void count_copies(store::Db& db) {
    db.execute(
        "update target_file set dup_count = (select count(*) from target_file t where t.hashchecksum = "
        "target_file.hashchecksum)");
  }

  void show_page() {
    tk::call({main_notebook, "select", cleanup_tab});
    pump();
  }
  // The texts a list shows in column c, row by row, as Tk holds them.
  Names shown(const std::string& tv, size_t c) {
    Names out;
    for (auto& item : tk::tree_children(tv))
      out.push_back(tk::call({tv, "item", item, "-values"}).elements().at(c).str());
    return out;
  }
  Names column(const std::string& tv, size_t c) {
    Names out;
    for (auto& item : tk::tree_children(tv)) out.push_back(tk::tree_values(tv, item).at(c));
    return out;
  }
  std::string item_of(const std::string& tv, size_t c, const std::string& shown) {
    for (auto& item : tk::tree_children(tv))
      if (tk::tree_values(tv, item).at(c) == shown) return item;
    ADD_FAILURE() << "no row " << shown << " in " << tv;
    return "";
  }
  // Press and release of the left button on a row; twice makes a double click.
  void click(const std::string& tv, size_t c, const std::string& shown, int times = 1, const std::string& state = "") {
    show_page();
    std::string item = item_of(tv, c, shown);
    if (!item.empty()) click_row(tv, item, times, state);
  }
  void key(const std::string& tv, const std::string& keysym) {
    show_page();
    pump();
    // Focus and key in one go: other test programs on the shared display
    // take the input focus when their boxes open, and a focus change
    // handled in between would send the key elsewhere.
    tk::call({"focus", "-force", tv});
    tk::call({"event", "generate", tv, "<KeyPress-" + keysym + ">", "-when", "now"});
    pump();
  }
  void press(const std::string& button) {
    tk::call({button, "invoke"});
    pump();
  }
  std::string state(const std::string& w) { return tk::cget(w, "-state"); }
  std::string status_text() { return tk::get_var(status_var); }
  Names file_paths() { return column(file_list_view, 1); }
  Names selected_paths() {
    Names out;
    for (auto& item : tk::tree_selection(file_list_view)) out.push_back(tk::tree_values(file_list_view, item).at(1));
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string main_dir, other_dir, ax, bx, ay, oy;
};

TEST_F(Page3Window, AfterStartUpTheHomeListShowsTheMarkedFolders) {
  EXPECT_EQ(tk::text_get(cleanup_folder_text), "主列表");
  EXPECT_EQ(page3.current_folder_shown, "主列表");
  EXPECT_EQ(page3.main_folder, "main");
  EXPECT_EQ(column(main_folder_view, 4), Names{main_dir});
  // 目录容量, ▼重复容量, 重复项, 子目录 of the marked folder.
  auto row = tk::tree_values(main_folder_view, tk::tree_children(main_folder_view).at(0));
  EXPECT_EQ(Names(row.begin(), row.begin() + 4), (Names{"30 B", "25 B", "3", "3"}));
  EXPECT_EQ(tk::get_var(main_folder_count_var), "1 项");
  EXPECT_EQ(tk::get_var(related_count_var), "0 项");
  EXPECT_EQ(tk::get_var(file_list_count_var), "0 项");
  EXPECT_TRUE(tk::tree_children(file_list_view).empty());
  for (auto& b :
       {main_folder_up_button, home_list_button, main_folder_open_button, related_to_main_button, related_open_button})
    EXPECT_EQ(state(b), "disabled") << b;
  EXPECT_EQ(state(cleanup_folder_text), "disabled");
  EXPECT_EQ(tk::cget(file_list_view, "-selectmode"), "extended");
  EXPECT_EQ(tk::cget(main_folder_view, "-selectmode"), "browse");
  EXPECT_EQ(tk::cget(related_view, "-selectmode"), "browse");
  // Column headings, widths and anchors of the three lists.
  struct Col {
    std::string tv, id, heading, anchor;
    int width;
  };
  for (const Col& c :
       {Col{main_folder_view, "c2", "▼重复容量", "e", 75}, Col{main_folder_view, "c5", "目录", "w", 165},
        Col{related_view, "c3", "占比", "e", 40}, Col{related_view, "c5", "目录", "w", 250},
        Col{file_list_view, "c1", "▼容量-校验码", "e", 143}, Col{file_list_view, "c2", "文件", "w", 792}}) {
    EXPECT_EQ(tk::calls({c.tv, "heading", c.id, "-text"}), c.heading);
    EXPECT_EQ(tk::calls({c.tv, "column", c.id, "-anchor"}), c.anchor);
    EXPECT_EQ(tk::call({c.tv, "column", c.id, "-width"}).integer(), c.width);
  }
  // Buttons of both rows, left to right.
  for (auto [b, x, y] : std::vector<std::tuple<std::string, int, int>>{{main_folder_up_button, 238, 68},
                                                                       {home_list_button, 272, 68},
                                                                       {main_folder_open_button, 365, 68},
                                                                       {related_to_main_button, 770, 68},
                                                                       {related_open_button, 880, 68},
                                                                       {select_none_button, 340, 245},
                                                                       {archive_button, 788, 245},
                                                                       {delete_button, 880, 245}}) {
    auto info = tk::call({"place", "info", b}).elements();
    std::map<std::string, std::string> opt;
    for (size_t i = 0; i + 1 < info.size(); i += 2) opt[info[i].str()] = info[i + 1].str();
    EXPECT_EQ(opt["-x"], std::to_string(x)) << b;
    EXPECT_EQ(opt["-y"], std::to_string(y)) << b;
  }
}

TEST_F(Page3Window, SelectingEnteringAndGoingUpByClicksAndKeys) {
  click(main_folder_view, 4, main_dir);
  EXPECT_EQ(page3.main_folder, main_dir);
  EXPECT_EQ(state(main_folder_open_button), "normal");
  Names files = file_paths();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, sorted({ax, ay, bx, oy}));  // every copy, the one in other_dir too
  EXPECT_EQ(tk::get_var(file_list_count_var), "4 项");
  EXPECT_EQ(column(related_view, 4),
            (Names{other_dir, main_dir + test_files::native("a/"), main_dir + test_files::native("b/")}));
  EXPECT_EQ(tk::get_var(related_count_var), "3 项");

  click(main_folder_view, 4, main_dir, 2);  // double click enters
  EXPECT_EQ(tk::text_get(cleanup_folder_text), main_dir);
  EXPECT_EQ(column(main_folder_view, 4), (Names{"a", "b"}));  // c holds no duplicate
  EXPECT_EQ(tk::get_var(main_folder_count_var), "2 项");
  EXPECT_EQ(state(main_folder_up_button), "normal");
  EXPECT_EQ(state(home_list_button), "normal");
  // No row is chosen in either list after entering: nothing to open or switch to.
  auto expect_nothing_to_open = [&](const char* after) {
    EXPECT_EQ(state(main_folder_open_button), "disabled") << after;
    EXPECT_EQ(state(related_open_button), "disabled") << after;
    EXPECT_EQ(state(related_to_main_button), "disabled") << after;
  };
  expect_nothing_to_open("double click");

  click(main_folder_view, 4, "b");
  EXPECT_EQ(state(main_folder_open_button), "normal");
  key(main_folder_view, "Return");
  expect_nothing_to_open("Return");
  EXPECT_EQ(tk::text_get(cleanup_folder_text), main_dir + test_files::native("b/"));
  EXPECT_EQ(file_paths(), (Names{bx, ax}));  // the copy under the main folder first
  EXPECT_EQ(status_text(),
            "正在统计 " + main_dir + test_files::native("b/") + " 下的目录信息，共：0个目录。 - 已统计 0个，已完成。");

  key(main_folder_view, "Left");  // up to main_dir
  EXPECT_EQ(tk::text_get(cleanup_folder_text), main_dir);
  key(main_folder_view, "BackSpace");  // main_dir is marked: home
  EXPECT_EQ(tk::text_get(cleanup_folder_text), "主列表");
  EXPECT_EQ(tk::get_var(file_list_count_var), "0 项");
  key(main_folder_view, "BackSpace");  // nothing further
  EXPECT_EQ(page3.current_folder_shown, "主列表");
  EXPECT_EQ(column(main_folder_view, 4), Names{main_dir});
}

TEST_F(Page3Window, ARelatedFolderNarrowsTheListAndCanBecomeTheMainFolder) {
  click(main_folder_view, 4, main_dir);
  click(related_view, 4, other_dir);
  EXPECT_EQ(page3.related_folder, other_dir);
  EXPECT_EQ(state(related_to_main_button), "normal");
  EXPECT_EQ(file_paths(), (Names{ay, oy}));
  Names shown = column(file_list_view, 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].rfind("9 B ┬", 0), 0u) << shown[0];
  EXPECT_EQ(shown[1].rfind("└", 0), 0u) << shown[1];

  // The selection buttons by flag: ay lies in main_dir (A), oy in the related folder (C).
  press(select_related_button);
  EXPECT_EQ(selected_paths(), Names{oy});
  press(select_toggle_button);
  EXPECT_EQ(selected_paths(), Names{ay});
  press(select_not_main_button);
  EXPECT_EQ(selected_paths(), Names{oy});
  press(select_main_button);
  EXPECT_EQ(selected_paths(), Names{ay});
  press(select_none_button);
  EXPECT_TRUE(selected_paths().empty());

  // Selecting the main folder's row again drops the related folder.
  click(main_folder_view, 4, main_dir);
  EXPECT_TRUE(page3.related_folder.empty());
  EXPECT_TRUE(tk::tree_selection(related_view).empty());
  EXPECT_EQ(file_paths().size(), 4u);

  click(related_view, 4, other_dir);
  press(related_to_main_button);
  EXPECT_EQ(state(main_folder_open_button), "disabled");
  EXPECT_EQ(state(related_open_button), "disabled");
  EXPECT_EQ(page3.main_folder, other_dir);
  EXPECT_EQ(tk::text_get(cleanup_folder_text), other_dir);
  EXPECT_EQ(file_paths(), (Names{oy, ay}));  // the main folder's copy first
  EXPECT_EQ(column(related_view, 4), (Names{main_dir + test_files::native("a/")}));
  // With no related folder chosen the button only disables itself.
  press(related_to_main_button);
  EXPECT_EQ(state(related_to_main_button), "disabled");
  EXPECT_EQ(page3.main_folder, other_dir);
}

TEST_F(Page3Window, ADeleteRunLeavesDiskDatabaseAndListConsistent) {
  click(main_folder_view, 4, main_dir);
  click(file_list_view, 1, bx);
  click(file_list_view, 1, oy, 1, "4");  // 4: the Control modifier  // Ctrl-click adds a row
  ASSERT_EQ(selected_paths(), sorted({bx, oy}));

  answer_yes = false;
  press(delete_button);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], (std::pair<std::string, std::string>{"文件删除确认", "共删除2个文件，请确认。"}));
  EXPECT_TRUE(test_files::exists(bx) && test_files::exists(oy));
  EXPECT_EQ(selected_paths(), sorted({bx, oy}));  // "no" keeps the selection
  EXPECT_TRUE(tk::tree_children(log_view).empty());

  answer_yes = true;
  press(delete_button);
  EXPECT_FALSE(test_files::exists(bx));
  EXPECT_FALSE(test_files::exists(oy));
  EXPECT_TRUE(test_files::exists(ax) && test_files::exists(ay));
  store::Db& db = store::conn();
  EXPECT_TRUE(db.query_one("select 1 from target_file where filename = ?", {bx}).empty());
  EXPECT_TRUE(db.query_one("select 1 from target_file where filename = ?", {oy}).empty());
  EXPECT_EQ(store::as_int(db.query_one("select dup_count from target_file where filename = ?", {ax})[0]), 1);
  EXPECT_EQ(store::as_int(db.query_one("select count(*) from path_stat where pathname = ?", {main_dir})[0]), 0);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0], (std::pair<std::string, std::string>{"删除处理结果", "成功：2；失败：0。"}));
  EXPECT_EQ(status_text(), "已执行2 个重复文件 删除。成功：2 ；失败：0 。");
  // Both pairs are down to one copy: the rebuilt list is empty.
  EXPECT_TRUE(file_paths().empty());
  EXPECT_EQ(tk::get_var(file_list_count_var), "0 项");
  Names logged = column(log_view, 3);
  EXPECT_EQ(logged, (Names{oy, bx}));  // by path: "o" before "数"
  EXPECT_EQ(column(log_view, 2), (Names{"\xEF\xB8\x8F"
                                        "已删除",
                                        "\xEF\xB8\x8F"
                                        "已删除"}));
  // The folder lists keep their old figures until they are rebuilt.
  EXPECT_EQ(column(main_folder_view, 2), Names{"3"});
  tk::call({"treeview_clean_MasterPath_GoHome"});
  pump();
  EXPECT_EQ(column(main_folder_view, 2), Names{"0"});
}

TEST_F(Page3Window, WarningsBeforeAnyWork) {
  // Archive with no archive folder: its own warning, whatever is selected.
  store::state.purge_dir.reset();
  press(archive_button);
  press(delete_button);
  EXPECT_EQ(warnings,
            (std::vector<std::pair<std::string, std::string>>{{"归档失败", "请先到<软件设置>标签设置归档目录。"},
                                                              {"没有需要处理的文件", "请先选择要删除的文件。"}}));
  store::state.purge_dir = home.mkdir("archive");
  press(archive_button);
  EXPECT_EQ(warnings.back(), (std::pair<std::string, std::string>{"没有需要处理的文件", "请先选择要归档的文件。"}));
  // Another writer at work: refused before the question.
  click(main_folder_view, 4, main_dir);
  click(file_list_view, 1, bx);
  {
    store::WriterGuard scan("扫描");
    press(delete_button);
  }
  EXPECT_EQ(warnings.back().first, "操作进行中");
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(test_files::exists(bx));
  // Selection buttons on an empty list change nothing.
  tk::call({"treeview_clean_MasterPath_GoHome"});
  pump();
  for (auto& b : {select_toggle_button, select_not_main_button}) press(b);
  EXPECT_TRUE(tk::tree_selection(file_list_view).empty());
}

TEST_F(Page3Window, ArchiveRunMovesTheSelectedCopy) {
  store::state.purge_dir = home.mkdir("archive");
  click(main_folder_view, 4, main_dir);
  click(file_list_view, 1, oy);
  press(archive_button);
  EXPECT_EQ(questions.back().first, "文件归档确认");
  EXPECT_FALSE(test_files::exists(oy));
  EXPECT_TRUE(test_files::exists(test_files::join(*store::state.purge_dir, "y.txt")));
  EXPECT_EQ(infos.back(), (std::pair<std::string, std::string>{"归档处理结果", "成功：1；失败：0。"}));
  EXPECT_EQ(file_paths(), (Names{ax, bx}));
}

// Linux only from here to the next test: a newline in a folder name and
// names that are not UTF-8 (Windows refuses the one and has UTF-16 names),
// and openers found through PATH (Windows opens through ShellExecuteW).
#ifndef _WIN32
// A file in a folder whose name holds a newline, and an archive folder
// whose name holds an emoji, chosen on page 5.
class Page3OddNames : public Page3Window {
 protected:
  void before_start_up() override {
    Page3Window::before_start_up();
    store::Db db(database_file(home.path()));
    nx = record(db, main_dir + "new\nline/x.txt", "pair one");
    count_copies(db);
    db.commit();
  }
  static bool one_line(const Names& texts) {
    return std::none_of(texts.begin(), texts.end(), [](const std::string& t) { return t.find('\n') != t.npos; });
  }
  std::string nx;
};

TEST_F(Page3OddNames, AnEmojiArchiveFolderTakesAFileWhoseFolderNameHoldsANewline) {
  const std::string archive = home.mkdir("📁档案");
  chosen_directory = archive;
  press(archive_choose_button);
  press(archive_save_button);
  ASSERT_EQ(archive, store::state.purge_dir.value_or(""));

  // Inside main_dir the folder shows on one row and is still entered by its name.
  click(main_folder_view, 4, main_dir, 2);
  Names folders = shown(main_folder_view, 4);
  EXPECT_TRUE(one_line(folders));
  EXPECT_NE(folders.end(), std::find(folders.begin(), folders.end(), "new␤line"));
  click(main_folder_view, 4, "new\nline");
  EXPECT_EQ(main_dir + "new\nline/", page3.main_folder);
  EXPECT_EQ((Names{nx, ax, bx}), file_paths());
  EXPECT_TRUE(one_line(shown(file_list_view, 0)));
  EXPECT_TRUE(one_line(shown(file_list_view, 1)));
  Names related = shown(related_view, 4);
  EXPECT_FALSE(related.empty());
  EXPECT_TRUE(one_line(related));

  click(file_list_view, 1, nx);
  press(archive_button);
  EXPECT_EQ(infos.back(), (std::pair<std::string, std::string>{"归档处理结果", "成功：1；失败：0。"}));
  EXPECT_FALSE(test_files::exists(nx));
  EXPECT_TRUE(test_files::exists(archive + test_files::native("/x.txt")));
  // Page 4 names the file on its one row.
  Names log = shown(log_view, 3);
  EXPECT_TRUE(one_line(log));
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), main_dir + "new␤line/x.txt"));
}

// Copies whose names are not UTF-8: a Latin-1 name and a folder named 测试
// in GBK inside main_dir, and a lone 0xFF byte in other_dir.
class Page3ByteNames : public Page3Window {
 protected:
  void before_start_up() override {
    Page3Window::before_start_up();
    store::Db db(database_file(home.path()));
    latin = record(db, main_dir + "a/caf\xe9.txt", "pair one");
    gbk = record(db, main_dir + "\xb2\xe2\xca\xd4/x.txt", "pair one");
    ff = record(db, other_dir + "\xff", "pair two!");
    count_copies(db);
    db.commit();
  }
  static bool has(const Names& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }
  std::string latin, gbk, ff;
};

TEST_F(Page3ByteNames, AreShownEscapedAndTheChosenCopyIsDeletedOrArchived) {
  store::state.purge_dir = home.mkdir("archive");
  click(main_folder_view, 4, main_dir);
  EXPECT_EQ(sorted({ax, bx, latin, gbk, ay, oy, ff}), sorted(file_paths()));
  Names list = shown(file_list_view, 1);
  for (const std::string& p : {latin, gbk, ff}) {
    EXPECT_TRUE(has(list, platform::escape_invalid_utf8(p))) << platform::escape_invalid_utf8(p);
    EXPECT_FALSE(has(list, p));
  }

  click(file_list_view, 1, latin);
  click(file_list_view, 1, ff, 1, "4");  // 4: the Control modifier
  answer_yes = true;
  press(delete_button);
  EXPECT_EQ(infos.back(), (std::pair<std::string, std::string>{"删除处理结果", "成功：2；失败：0。"}));
  EXPECT_FALSE(test_files::exists(latin));
  EXPECT_FALSE(test_files::exists(ff));
  for (const std::string& p : {ax, bx, gbk, ay, oy}) EXPECT_TRUE(test_files::exists(p)) << p;
  EXPECT_EQ(sorted({ax, bx, gbk, ay, oy}), sorted(file_paths()));
  Names log = shown(log_view, 3);
  EXPECT_TRUE(has(log, platform::escape_invalid_utf8(latin)));
  EXPECT_TRUE(has(log, platform::escape_invalid_utf8(ff)));

  // Into main_dir, then into the GBK folder by its row: the folder's exact key, its
  // name escaped in the path text; its copy is archived under its own name.
  click(main_folder_view, 4, main_dir, 2);
  EXPECT_TRUE(has(shown(main_folder_view, 4), "\\xb2\\xe2\\xca\\xd4"));
  click(main_folder_view, 4, "\xb2\xe2\xca\xd4", 2);
  EXPECT_EQ(main_dir + "\xb2\xe2\xca\xd4/", page3.main_folder);
  EXPECT_EQ(platform::escape_invalid_utf8(main_dir + "\xb2\xe2\xca\xd4/"), tk::text_get(cleanup_folder_text));
  click(file_list_view, 1, gbk);
  press(archive_button);
  EXPECT_EQ(infos.back(), (std::pair<std::string, std::string>{"归档处理结果", "成功：1；失败：0。"}));
  EXPECT_FALSE(test_files::exists(gbk));
  EXPECT_TRUE(test_files::exists(*store::state.purge_dir + test_files::native("/x.txt")));
  EXPECT_TRUE(test_files::exists(ax) && test_files::exists(bx));
}

// The stand-in opener is a shell script found through PATH, as xdg-open is;
// Windows opens through ShellExecuteW.
// An opener on PATH that writes down what it was given.
class Page3OpenFolder : public Page3Window {
 protected:
  void before_start_up() override {
    Page3Window::before_start_up();
    bin = home.mkdir("bin");
    record_file = home / "opened.txt";
    std::ofstream(bin + test_files::native("/xdg-open")) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record_file << "'\n";
    chmod((bin + test_files::native("/xdg-open")).c_str(), 0755);
    saved_path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin + ":" + saved_path).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    Page3Window::TearDown();
  }
  std::string opened(int wait_ms) {
    for (int i = 0; i < wait_ms / 20 && !test_files::exists(record_file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(record_file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string bin, record_file, saved_path;
};

TEST_F(Page3OpenFolder, OpensTheChosenFolderWholeAndNothingWhenItIsGone) {
  press(main_folder_open_button);  // nothing chosen: disables itself
  EXPECT_EQ(state(main_folder_open_button), "disabled");
  EXPECT_EQ(opened(200), "");

  click(main_folder_view, 4, main_dir);
  press(main_folder_open_button);
  EXPECT_EQ(opened(3000), main_dir);  // blank, Chinese name and trailing separator included
  EXPECT_EQ(state(main_folder_open_button), "normal");

  fs::remove(record_file);
  click(related_view, 4, other_dir);
  fs::remove_all(other_dir);
  press(related_open_button);
  EXPECT_EQ(opened(300), "");
  EXPECT_EQ(state(related_open_button), "normal");
  EXPECT_TRUE(warnings.empty());
}

// No opener on PATH (a system without xdg-utils): the press says so in the
// status bar and the log, and the button stays usable.
TEST_F(Page3Window, AnOpenerThatCannotStartIsShownAsAFailure) {
  const ScopedEnv no_opener("PATH", home.mkdir("empty bin"));
  click(main_folder_view, 4, main_dir);
  StartupTest::press(main_folder_open_button);  // from the event loop, as a click
  EXPECT_EQ("打开目录失败：无法启动文件管理器", tk::get_var(status_var));
  const std::vector<std::string> last = tk::tree_values(log_view, tk::tree_children(log_view).back());
  EXPECT_EQ((Names{"打开目录", "失败", main_dir}), Names(last.begin() + 1, last.end()));
  EXPECT_EQ(state(main_folder_open_button), "normal");
}

#endif

TEST_F(Page3Window, ANewerRequestDuringARebuildWins) {
  // The home list asked for while the related folders are worked out.
  show_page();
  tk::tree_selection_set(main_folder_view, {item_of(main_folder_view, 4, main_dir)});
  tk::call({"after", "idle", "treeview_clean_MasterPath_GoHome"});
  pump();
  EXPECT_EQ(tk::text_get(cleanup_folder_text), "主列表");
  EXPECT_TRUE(tk::tree_children(related_view).empty());
  EXPECT_EQ(tk::get_var(related_count_var), "0 项");
  EXPECT_TRUE(tk::tree_children(file_list_view).empty());

  // The home list asked for while a folder view is being listed.
  click(main_folder_view, 4, main_dir);
  tk::call({"after", "idle", "treeview_clean_MasterPath_GoHome"});
  tk::call({"treeview_Master_Double1"});
  pump();
  EXPECT_EQ(tk::text_get(cleanup_folder_text), "主列表");
  EXPECT_EQ(column(main_folder_view, 4), Names{main_dir});
  EXPECT_TRUE(tk::tree_children(file_list_view).empty());
}

}  // namespace
