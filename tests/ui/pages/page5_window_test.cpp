// Page 5 in the running window: its widgets after start-up, the minimum-size
// button with its recount, the quick-set row, the archive folder, the
// database maintenance, the one-writer refusals and the donation button.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "platform/platform.h"
#include "ui/pages/page2/page2.h"
#include "ui/pages/page2/page2_widgets.h"
#include "ui/pages/page2/page2_state.h"
#include "ui/pages/page5/page5.h"
#include "ui/pages/page5/page5_state.h"
#include "ui/pages/page5/page5_widgets.h"
#include "counter/counter.h"
#include "store/db.h"
#include "store/format.h"
#include "store/pathlevel.h"
#include "store/schema.h"
#include "store/store.h"
#include "ui/widget_names.h"
#include "store/writer_guard.h"
#include "tests/counter/local_servers.h"
#include "tests/support/file_rows.h"
#include "tests/support/local_socket.h"
#include "tests/support/test_files.h"
#include "tests/ui/app_fixture.h"
#include "ui/tk/tk.h"
#include "ui/app.h"

using namespace ui;

namespace fs = std::filesystem;

namespace {

using test_files::os_path;

const std::string kCurrsizeTail = "。设值后，将重新统计重复文件数据，请留意状态栏。（扫描时无法更改）";
const std::string kPurgeDirHead = "用于归档重复文件，以便手动清理。 已设置目录：";

std::string text_of(const std::string& widget) { return tk::cget(widget, "-text"); }
std::string state_of(const std::string& widget) { return tk::cget(widget, "-state"); }
void invoke(const std::string& button) { tk::call({button, "invoke"}); }
std::string status_bar() { return tk::get_var(status_var); }
std::string entry() { return tk::text_get(min_size_text); }
void set_entry(const std::string& s) { tk::text_replace(min_size_text, s, /*keep_disabled=*/false); }

// "-x 340 -y 170 ..." of a placed widget.
std::map<std::string, std::string> place_info(const std::string& widget) {
  std::map<std::string, std::string> out;
  auto items = tk::call({"place", "info", widget}).elements();
  for (size_t i = 0; i + 1 < items.size(); i += 2) out[items[i].str()] = items[i + 1].str();
  return out;
}

store::Rows config_rows(const std::string& item) {
  return store::conn().query("select str_value, int_value from sys_config where item = ?", {item});
}

int64_t count(const std::string& table) {
  return store::as_int(store::conn().query_one("select count(*) from " + table)[0]);
}

// A database in the home folder, prepared before start-up.
void with_database(const std::string& home, const std::function<void(store::Db&)>& fill) {
  test_files::make_dirs(data_folder(home));
  store::Db db(database_file(home));
  store::create_schema(db);
  fill(db);
  db.commit();
}

void add_file(store::Db& db, const std::string& folder, const std::string& name, int64_t size,
              const std::string& digest, int64_t dup_count) {
  insert_file_row(db, folder + name, size, digest, dup_count);
}

}  // namespace

class Page5Test : public AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    store::state.filesize_min = 0;
    store::state.purge_dir.reset();
    store::state.dev_mode = 1;
    page5 = Page5State{};
  }
};

TEST_F(Page5Test, PageAfterStartUp) {
  // Positions in the settings frame and the donation panel.
  struct Placed {
    std::string widget;
    int x, y;
  };
  const Placed placed[] = {
      {settings_frame, 0, 0},           {donation_frame, 0, 290},        {compact_button, 10, 10},
      {compact_caption, 130, 13},       {db_info_button, 10, 50},        {db_info_caption, 130, 53},
      {db_reset_button, 10, 90},        {db_reset_caption, 130, 93},     {min_size_text, 10, 133},
      {min_size_button, 130, 130},      {min_size_caption, 285, 133},    {quickset_caption, 130, 173},
      {archive_choose_button, 10, 210}, {archive_dir_caption, 130, 213}, {archive_save_button, 130, 250},
      {archive_new_caption, 250, 253},  {donation_caption, 10, 10},      {donation_picture, 340, 5},
      {paypal_caption, 725, 5},         {paypal_text, 725, 35},          {paypal_button, 725, 60},
  };
  for (const auto& p : placed) {
    auto info = place_info(p.widget);
    EXPECT_EQ(std::to_string(p.x), info["-x"]) << p.widget;
    EXPECT_EQ(std::to_string(p.y), info["-y"]) << p.widget;
    EXPECT_EQ("nw", info["-anchor"]) << p.widget;
  }

  // Eleven quick-set buttons, 50 pixels apart from 340, all enabled.
  const char* texts[] = {"0K", "1K", "10K", "50K", "100K", "500K", "1M", "5M", "10M", "50M", "100M"};
  for (int i = 0; i < 11; ++i) {
    const std::string b = quickset_button_prefix + texts[i];
    EXPECT_EQ(texts[i], text_of(b));
    EXPECT_EQ(std::to_string(340 + 50 * i), place_info(b)["-x"]) << b;
    EXPECT_EQ("170", place_info(b)["-y"]) << b;
    EXPECT_EQ("", tk::cget(b, "-command")) << b;
  }

  // The captions show the settings and the database; nothing is disabled.
  EXPECT_EQ("原设值：0 B" + kCurrsizeTail, text_of(min_size_caption));
  EXPECT_EQ(kPurgeDirHead + "未设置", text_of(archive_dir_caption));
  EXPECT_EQ("新选择目录：", text_of(archive_new_caption));
  const std::string info = text_of(db_info_caption);
  EXPECT_EQ(0u, info.rfind("文件占用容量：", 0)) << info;
  const std::string tail = "；数据库文件：" + platform::real_path(database_file(home.path()));
  ASSERT_GE(info.size(), tail.size());
  EXPECT_EQ(tail, info.substr(info.size() - tail.size()));
  EXPECT_EQ("", entry());
  for (const auto& b : {compact_button, db_info_button, db_reset_button, min_size_button, archive_choose_button,
                        archive_save_button, paypal_button}) {
    EXPECT_EQ("normal", state_of(b)) << b;
  }
  EXPECT_EQ("normal", state_of(min_size_text));

  // The donation panel: the picture and the read-only address.
  EXPECT_EQ("375", tk::calls({"image", "width", donation_image}));
  EXPECT_EQ("239", tk::calls({"image", "height", donation_image}));
  EXPECT_EQ(donation_image, tk::cget(donation_picture, "-image"));
  EXPECT_EQ(0u, text_of(donation_caption).rfind("       捐    助\n\n* 如本软件有效的帮助了您 *", 0));
  EXPECT_EQ(store::state.url_paypal, tk::text_get(paypal_text));
  EXPECT_EQ("disabled", state_of(paypal_text));
  tk::call({paypal_text, "insert", "1.0", "typed"});
  EXPECT_EQ(store::state.url_paypal, tk::text_get(paypal_text));
}

TEST_F(Page5Test, SizeButtonOutcomes) {
  const std::string unchanged = "(unchanged)";
  struct Step {
    std::string input;
    std::string word;
    std::string status;  // status bar afterwards
    int64_t stored;      // -1: no row
  };
  const Step steps[] = {
      {"", "非数字字符", "最小处理文件尺寸设置错误，输入包含非数字字符！", -1},
      {"0", "和原值相同", unchanged, -1},  // equal to the default: no row inserted
      {"12 ", "非数字字符", "最小处理文件尺寸设置错误，输入包含非数字字符！", -1},
      {"9223372036854775808", "数值过大", "最小处理文件尺寸设置错误，输入数值超出上限！", -1},
      {"01024", "已设置", "最小处理文件尺寸设置已更新！相关数据也已完成更新！", 1024},
      {"１０２４", "和原值相同", unchanged, 1024},
      {"9223372036854775807", "已更新", "最小处理文件尺寸设置已更新！相关数据也已完成更新！", 9223372036854775807LL},
      {"已更新", "非数字字符", "最小处理文件尺寸设置错误，输入包含非数字字符！", 9223372036854775807LL},
      {"2048\n", "非数字字符", "最小处理文件尺寸设置错误，输入包含非数字字符！", 9223372036854775807LL},
      {"2048", "已更新", "最小处理文件尺寸设置已更新！相关数据也已完成更新！", 2048},
  };
  for (const auto& s : steps) {
    tk::set_var(status_var, "before");
    set_entry(s.input);
    invoke(min_size_button);
    EXPECT_EQ(s.word, entry()) << s.input;
    EXPECT_EQ(s.status == unchanged ? "before" : s.status, status_bar()) << s.input;
    store::Rows rows = config_rows("filesize_min");
    if (s.stored < 0) {
      EXPECT_TRUE(rows.empty()) << s.input;
    } else {
      ASSERT_EQ(1u, rows.size()) << s.input;
      EXPECT_EQ(store::Value{s.stored}, rows[0][1]) << s.input;
      EXPECT_EQ(s.stored, store::state.filesize_min) << s.input;
    }
    EXPECT_EQ("normal", state_of(min_size_button)) << s.input;
    EXPECT_EQ("normal", state_of(min_size_text)) << s.input;
  }
  EXPECT_EQ("原设值：2.0K" + kCurrsizeTail, text_of(min_size_caption));
  EXPECT_FALSE(store::conn().in_transaction());
}

TEST_F(Page5Test, QuickSetWritesOnPressOnly) {
  tk::call({main_notebook, "select", settings_tab});
  pump();
  auto press = [](const std::string& b) {
    tk::call({"event", "generate", b, "<ButtonPress-1>", "-x", 3, "-y", 3});
    tk::call({"event", "generate", b, "<ButtonRelease-1>", "-x", 3, "-y", 3});
  };
  const std::pair<std::string, std::string> values[] = {
      {"0K", "0"},         {"1K", "1024"},      {"10K", "10240"},      {"50K", "51200"},
      {"100K", "102400"},  {"500K", "512000"},  {"1M", "1048576"},     {"5M", "5242880"},
      {"10M", "10485760"}, {"50M", "52428800"}, {"100M", "104857600"},
  };
  for (const auto& [text, bytes] : values) {
    set_entry("abc\n123");
    press(quickset_button_prefix + text);
    EXPECT_EQ(bytes, entry()) << text;
  }

  // Activation without the mouse (the button has no command) writes nothing.
  set_entry("typed");
  invoke(quickset_button_prefix + "1M");
  EXPECT_EQ("typed", entry());

  // While the set button works the entry is disabled and ignores a press.
  tk::set_state(min_size_text, "disabled");
  press(quickset_button_prefix + "1M");
  tk::set_state(min_size_text, "normal");
  EXPECT_EQ("typed", entry());

  // Nothing is stored until the set button is pressed.
  EXPECT_TRUE(config_rows("filesize_min").empty());
  EXPECT_EQ(0, store::state.filesize_min);
}

// Four recorded files under one marked folder: two small copies and two big
// ones, all counted as duplicates; the cache holds stale rows.
class Page5RecountTest : public Page5Test {
 protected:
  void before_start_up() override {
    with_database(home.path(), [](store::Db& db) {
      db.execute("insert into target_path (pathname) values (?)", {os_path("/t/")});
      add_file(db, os_path("/t/"), "small1", 100, "aaaa", 2);
      add_file(db, os_path("/t/"), "small2", 100, "aaaa", 2);
      add_file(db, os_path("/t/"), "big1", 5000, "bbbb", 2);
      add_file(db, os_path("/t/"), "big2", 5000, "bbbb", 2);
      db.execute("insert into path_stat (pathname, dup_count) values (?, 99)", {os_path("/t/")});
      db.execute("insert into path_stat (pathname, dup_count) values (?, 99)", {os_path("/elsewhere/")});
    });
  }
};

TEST_F(Page5RecountTest, NewMinimumRecountsEmptiesCacheAndRefreshesPages) {
  set_entry("1000");
  invoke(min_size_button);
  EXPECT_EQ("已设置", entry());

  // The stale cache is gone; page 2's rebuild cached the folder afresh.
  EXPECT_EQ(0, store::as_int(store::conn().query_one("select count(*) from path_stat where dup_count = 99")[0]));
  EXPECT_EQ(0, store::as_int(store::conn().query_one("select count(*) from path_stat where pathname = ?",
                                                     {os_path("/elsewhere/")})[0]));
  auto items = tk::tree_children(marked_view);
  ASSERT_EQ(1u, items.size());
  auto values = tk::tree_values(marked_view, items[0]);
  ASSERT_EQ(8u, values.size());
  EXPECT_EQ("2", values[4]);             // 重复项: the small copies, below the minimum now, no longer count
  EXPECT_EQ(os_path("/t/"), values[7]);  // 目录
  EXPECT_EQ("最小处理文件尺寸设置已更新！相关数据也已完成更新！", status_bar());
  EXPECT_EQ("原设值：1,000 B" + kCurrsizeTail, text_of(min_size_caption));

  // Back to 0: the small copies count again.
  set_entry("0");
  invoke(min_size_button);
  EXPECT_EQ("已更新", entry());
  EXPECT_EQ("4", tk::tree_values(marked_view, tk::tree_children(marked_view).at(0)).at(4));
}

TEST_F(Page5RecountTest, WritersRefusedWhileAnotherHoldsTheGuard) {
  {
    store::WriterGuard other("删除");
    ASSERT_TRUE(other.acquired());

    set_entry("4096");
    invoke(min_size_button);
    EXPECT_EQ("4096", entry());  // kept for a later press
    EXPECT_TRUE(config_rows("filesize_min").empty());
    EXPECT_EQ(0, store::state.filesize_min);
    EXPECT_EQ("normal", state_of(min_size_button));
    EXPECT_EQ("normal", state_of(min_size_text));

    invoke(db_reset_button);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(1, count("target_path"));
    EXPECT_EQ(4, count("target_file"));

    store::conn().execute("insert into sys_config (item, int_value) values ('pending', 1)");
    invoke(compact_button);
    EXPECT_TRUE(store::conn().in_transaction());  // the other operation's batch stays its own

    ASSERT_EQ(3u, warnings.size());
    for (const auto& w : warnings) EXPECT_EQ("操作进行中", w.first);
    EXPECT_EQ("其他操作正在进行，请在其完成后再设置最小处理文件尺寸。", warnings[0].second);
    EXPECT_EQ("其他操作正在进行，请在其完成后再清空数据库。", warnings[1].second);
    EXPECT_EQ("其他操作正在进行，请在其完成后再整理压缩数据库。", warnings[2].second);

    // Checks that write nothing still answer.
    set_entry("x");
    invoke(min_size_button);
    EXPECT_EQ("非数字字符", entry());
    EXPECT_EQ(3u, warnings.size());
  }
  // Free again: the same press goes through.
  set_entry("4096");
  invoke(min_size_button);
  EXPECT_EQ("已设置", entry());
  EXPECT_EQ(3u, warnings.size());
}

TEST_F(Page5RecountTest, ResetAndCompactionRefusedDuringAScan) {
  // A real folder to scan, marked in place of the prepared one.
  const std::string folder = home.mkdir("scanme") + platform::kPathSeparator;
  home.write("scanme/one.txt", "same");
  home.write("scanme/two.txt", "same");
  store::conn().execute("insert into target_path (pathname) values (?)", {folder});
  store::conn().commit();
  reload_marked_list();
  std::string row;
  for (const auto& item : tk::tree_children(marked_view)) {
    if (tk::tree_values(marked_view, item).at(7) == folder) row = item;
  }
  ASSERT_FALSE(row.empty());
  tk::tree_selection_set(marked_view, {row});
  pump();
  ASSERT_EQ(folder, page2.selected_path);

  // Both presses arrive while the scan redraws its status.
  answer_yes = true;
  tk::call({"after", "idle", tk::Obj(tk::Words{db_reset_button, "invoke"})});
  tk::call({"after", "idle", tk::Obj(tk::Words{compact_button, "invoke"})});
  invoke(scan_button);

  ASSERT_EQ(2u, warnings.size());
  EXPECT_EQ("操作进行中", warnings[0].first);
  EXPECT_EQ("操作进行中", warnings[1].first);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(2, count("target_path"));
  EXPECT_EQ(2,
            store::as_int(store::conn().query_one("select count(*) from target_file where pathname = ?", {folder})[0]));
}

TEST_F(Page5Test, ArchiveFolderChooseAndSave) {
  const std::string a = home.mkdir("archive a");
  const std::string b = home.mkdir("archive b");
#ifdef _WIN32
  // Wine makes no Windows links (reparse points): the folder goes by its own name.
  const std::string link_to_a = a;
#else
  const std::string link_to_a = home / "link to a";
  fs::create_directory_symlink(a, link_to_a);
#endif
  auto save = [] { invoke(archive_save_button); };
  auto choose = [this](const std::string& answer) {
    chosen_directory = answer;
    invoke(archive_choose_button);
  };

  // Nothing chosen yet.
  save();
  EXPECT_EQ("新选择目录： - 未选新目录，请先选择目录。", text_of(archive_new_caption));
  EXPECT_EQ(kPurgeDirHead + "未设置", text_of(archive_dir_caption));
  EXPECT_TRUE(config_rows("purge_dir").empty());

  // A cancelled chooser is no choice (not the working folder).
  choose("");
  EXPECT_EQ("新选择目录：", text_of(archive_new_caption));
  EXPECT_EQ("", page5.purge_dir_new);

  // Chosen through a link: the real path is shown and stored.
  choose(link_to_a);
  EXPECT_EQ("新选择目录：" + a, text_of(archive_new_caption));
  EXPECT_TRUE(config_rows("purge_dir").empty());  // choosing stores nothing
  save();
  EXPECT_EQ("新选择目录：" + a + " - 已设置", text_of(archive_new_caption));
  EXPECT_EQ("归档目录已设置！", status_bar());
  EXPECT_EQ(kPurgeDirHead + a, text_of(archive_dir_caption));
  ASSERT_TRUE(store::state.purge_dir.has_value());
  EXPECT_EQ(a, *store::state.purge_dir);
  ASSERT_EQ(1u, config_rows("purge_dir").size());
  EXPECT_EQ(store::Value{a}, config_rows("purge_dir")[0][0]);

  // A choice serves one save only.
  save();
  EXPECT_EQ("新选择目录： - 未选新目录，请先选择目录。", text_of(archive_new_caption));

  // The folder in force again: no change and no status text.
  choose(a);
  tk::set_var(status_var, "before");
  save();
  EXPECT_EQ("新选择目录：" + a + " - 与原目录相同，无需更新。", text_of(archive_new_caption));
  EXPECT_EQ("before", status_bar());

  // A later cancel drops the earlier choice.
  choose(b);
  choose("");
  save();
  EXPECT_EQ("新选择目录： - 未选新目录，请先选择目录。", text_of(archive_new_caption));
  EXPECT_EQ(a, *store::state.purge_dir);

  // The chooser takes existing folders only; a name that names none is no
  // choice either, and stores nothing.
  choose(home / "typed but missing");
  EXPECT_EQ((std::vector<std::string>{"-mustexist", "1"}), chooser_options);
  EXPECT_EQ("新选择目录：", text_of(archive_new_caption));
  save();
  EXPECT_EQ("新选择目录： - 未选新目录，请先选择目录。", text_of(archive_new_caption));
  EXPECT_EQ(a, *store::state.purge_dir);

  // Another folder updates the row.
  choose(b);
  save();
  EXPECT_EQ("新选择目录：" + b + " - 已更新", text_of(archive_new_caption));
  EXPECT_EQ("归档目录已更新！", status_bar());
  EXPECT_EQ(kPurgeDirHead + b, text_of(archive_dir_caption));
  ASSERT_EQ(1u, config_rows("purge_dir").size());
  EXPECT_EQ(store::Value{b}, config_rows("purge_dir")[0][0]);
  EXPECT_FALSE(store::conn().in_transaction());
}

namespace {

// A TCP listener on 127.0.0.1 that counts connections and closes each at
// once, so a client's TLS handshake fails fast.
class ClosingListener {
 public:
  // hold: how long each connection stays open before it is closed.
  explicit ClosingListener(std::chrono::milliseconds hold = std::chrono::milliseconds(0)) {
    fd_ = local_socket::listen_on_loopback(port_);
    thread_ = std::thread([this, hold] {
      while (!stop_) {
        if (local_socket::readable_within(fd_, 50)) {
          const local_socket::Socket c = local_socket::accept_one(fd_);
          if (c != local_socket::kNoSocket) {
            ++connections_;
            std::this_thread::sleep_for(hold);
            local_socket::close_socket(c);
          }
        }
      }
    });
  }
  ~ClosingListener() {
    stop_ = true;
    thread_.join();
    local_socket::close_socket(fd_);
  }
  int port() const { return port_; }
  int connections() const { return connections_; }

 private:
  local_socket::Socket fd_ = local_socket::kNoSocket;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace

// The window takes the background fetch's outcome from its event loop.
void await_counter() {
  ASSERT_TRUE(counter::wait_for_fetches(std::chrono::seconds(20)));
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    tk::update();
  }
}

TEST_F(Page5Test, SaveFetchesFirstRunPageWhileMarkerMissing) {
  ClosingListener server;
  const std::string saved_url = store::state.counter_url_db_initial;
  store::state.dev_mode = 0;
  store::state.counter_url_db_initial = "https://127.0.0.1:" + std::to_string(server.port()) + "/first-run";
  auto marker = [] { return config_rows("DB_Initialed_Counter").size(); };

  // Whatever the outcome of the save, the reload fetches; a failed fetch
  // writes no marker, so the next save tries again.
  invoke(archive_save_button);
  await_counter();
  EXPECT_EQ(1, server.connections());
  EXPECT_EQ(0u, marker());
  chosen_directory = home.mkdir("arch");
  invoke(archive_choose_button);
  invoke(archive_save_button);
  await_counter();
  EXPECT_EQ(2, server.connections());
  EXPECT_EQ(0u, marker());
  EXPECT_EQ("新选择目录：" + chosen_directory + " - 已设置", text_of(archive_new_caption));

  // Once the marker is there, no more fetches.
  store::conn().execute("insert into sys_config (item, int_value) values ('DB_Initialed_Counter', 1)");
  store::conn().commit();
  invoke(archive_save_button);
  await_counter();
  EXPECT_EQ(2, server.connections());

  store::state.counter_url_db_initial = saved_url;
}

TEST_F(Page5Test, FirstRunFetchNeverHoldsTheWindowAndOnlySuccessWritesTheMarker) {
  const std::string saved_url = store::state.counter_url_db_initial;
  store::state.dev_mode = 0;
  auto marker = [] { return config_rows("DB_Initialed_Counter").size(); };

  // A server that keeps the connection for 1.5 s and then fails it: the save
  // returns at once and the event loop keeps turning meanwhile.
  {
    ClosingListener slow(std::chrono::milliseconds(1500));
    store::state.counter_url_db_initial = "https://127.0.0.1:" + std::to_string(slow.port()) + "/first-run";
    const auto t0 = std::chrono::steady_clock::now();
    invoke(archive_save_button);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    int turns = 0;
    while (counter::fetch_running() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20)) {
      bool fired = false;
      tk::after(20, [&fired] { fired = true; });
      while (!fired) {
        tk::update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ++turns;
    }
    EXPECT_GT(turns, 10);
    EXPECT_EQ(1, slow.connections());
    await_counter();
    EXPECT_EQ(0u, marker());
  }

  // A trusted server that answers: the marker follows, written by the window.
  // It is an openssl process trusted through SSL_CERT_FILE: Linux only.
#ifndef _WIN32
  TempDir certs;
  const std::string cert = local_servers::make_cert(certs.path(), "srv", "IP:127.0.0.1");
  local_servers::write_answer(certs / "first.txt", "200 OK", "thanks\n");
  local_servers::HttpsServer server(certs.path(), "srv");
  ScopedEnv ca("SSL_CERT_FILE", cert);
  store::state.counter_url_db_initial = server.url("127.0.0.1", "first.txt");
  invoke(archive_save_button);
  await_counter();
  EXPECT_EQ(1u, marker());
  EXPECT_FALSE(store::conn().in_transaction());
#endif

  store::state.counter_url_db_initial = saved_url;
}

// A database with marked folders, files, cache rows and all three settings.
class Page5ResetTest : public Page5Test {
 protected:
  void before_start_up() override {
    archive = home.mkdir("arch");
    with_database(home.path(), [this](store::Db& db) {
      db.execute("insert into target_path (pathname) values (?)", {os_path("/t/")});
      add_file(db, os_path("/t/"), "a", 100, "aaaa", 2);
      add_file(db, os_path("/t/"), "b", 100, "aaaa", 2);
      db.execute("insert into path_stat (pathname, dup_count) values (?, 7)", {os_path("/elsewhere/")});
      db.execute("insert into sys_config (item, int_value) values ('filesize_min', 10)");
      db.execute("insert into sys_config (item, str_value) values ('purge_dir', ?)", {archive});
      db.execute("insert into sys_config (item, int_value) values ('DB_Initialed_Counter', 1)");
    });
  }
  std::string archive;
};

TEST_F(Page5ResetTest, ResetAsksThenEmptiesAllButTheSettings) {
  // Page 2 has its folder selected, so its scan button is enabled.
  auto items = tk::tree_children(marked_view);
  ASSERT_EQ(1u, items.size());
  tk::tree_selection_set(marked_view, {items[0]});
  pump();
  ASSERT_EQ(os_path("/t/"), page2.selected_path);
  ASSERT_NE("disabled", state_of(scan_button));
  const std::string info = text_of(db_info_caption);

  answer_yes = false;
  invoke(db_reset_button);
  ASSERT_EQ(1u, questions.size());
  EXPECT_EQ(std::make_pair(std::string("清空数据库确认"), std::string("确定要清空数据库？")), questions[0]);
  EXPECT_EQ(1, count("target_path"));
  EXPECT_EQ(2, count("target_file"));
  EXPECT_EQ(1u, tk::tree_children(marked_view).size());

  answer_yes = true;
  invoke(db_reset_button);
  EXPECT_EQ(2u, questions.size());
  EXPECT_EQ(0, count("target_path"));
  EXPECT_EQ(0, count("target_file"));
  EXPECT_EQ(0, count("path_stat"));
  EXPECT_EQ(9, store::as_int(store::conn().query_one("select count(*) from sqlite_master where type = 'index'"
                                                     " and name not like 'sqlite_autoindex%'")[0]));
  EXPECT_EQ(3, count("sys_config"));
  EXPECT_EQ(10, store::state.filesize_min);
  EXPECT_EQ(archive, store::state.purge_dir.value_or(""));

  // Page 2 is empty and forgets its selection; nothing else is shown.
  EXPECT_TRUE(tk::tree_children(marked_view).empty());
  EXPECT_EQ("", page2.selected_path);
  EXPECT_EQ("disabled", state_of(scan_button));
  EXPECT_EQ("disabled", state_of(unmark_button));
  EXPECT_EQ(info, text_of(db_info_caption));
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(infos.empty());
}

TEST_F(Page5Test, CompactionShrinksTheFileAfterDeletes) {
  store::Db& db = store::conn();
  const std::string pad(400, 'x');
  for (int i = 0; i < 3000; ++i) {
    db.execute("insert into target_file (filename, pathname, filesize) values (?, ?, 1)",
               {os_path("/t/") + std::to_string(i) + pad, os_path("/t/")});
  }
  db.commit();
  db.execute("delete from target_file");
  db.commit();
  // The log copied into the file, so that the file's size shows the data:
  // how many pages the delete writes (and so whether the commit alone starts
  // a checkpoint) depends on how SQLite was built.
  db.checkpoint_truncating();
  const std::string file = database_file(home.path());
  const auto before = test_files::file_size(file);
  invoke(db_info_button);
  const std::string info_before = text_of(db_info_caption);

  // Pending work is committed by the compaction.
  db.execute("insert into sys_config (item, int_value) values ('pending', 1)");
  invoke(compact_button);
  EXPECT_FALSE(db.in_transaction());
  EXPECT_EQ(1u, config_rows("pending").size());
  const auto after = test_files::file_size(file);
  EXPECT_LT(after * 4, before);

  // The caption shows the new size only when asked.
  EXPECT_EQ(info_before, text_of(db_info_caption));
  invoke(db_info_button);
  EXPECT_NE(info_before, text_of(db_info_caption));
  EXPECT_EQ(
      0u,
      text_of(db_info_caption).rfind("文件占用容量：" + store::size_with_unit(store::Value{int64_t(after)}) + "；", 0));
}

// The stand-in opener is a shell script found through PATH, as xdg-open is;
// Windows opens through ShellExecuteW.
#ifndef _WIN32
TEST_F(Page5Test, DonationButtonHandsTheAddressToTheDesktopOpener) {
  // A stand-in opener first in PATH records its argument.
  const std::string bin = home.mkdir("bin");
  const std::string out = home / "opened.txt";
  {
    std::ofstream script(bin + test_files::native("/xdg-open"));
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << out << ".part' && mv '" << out << ".part' '" << out << "'\n";
  }
  fs::permissions(bin + test_files::native("/xdg-open"), fs::perms::owner_all);
  const std::string saved_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin + ":" + saved_path).c_str(), 1);

  invoke(paypal_button);
  setenv("PATH", saved_path.c_str(), 1);
  for (int i = 0; i < 100 && !test_files::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(out);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(store::state.url_paypal, got);
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(infos.empty());
}
#endif
