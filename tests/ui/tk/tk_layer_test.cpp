// The Tcl/Tk layer: data is only ever a word, never a script; handlers,
// errors, lists, photo images and the replaceable dialogs.
#include <unistd.h>

#include <fstream>

#include "platform/platform.h"
#include "tests/support/box_turn.h"
#include "tests/support/temp_dir.h"
#include "ui/tk/tk.h"

namespace {

class TkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tk::initialised()) tk::init("tk_tests");
    old_dir = platform::current_dir();
    platform::change_dir(tmp.path());  // where "[exec touch x]" would leave its file
  }
  void TearDown() override { platform::change_dir(old_dir); }
  TempDir tmp;
  std::string old_dir;
};

// Texts that a script built out of data would run or mangle.
const std::vector<std::string> hostile = {
    "[exec touch x]", "$env(HOME)",          "{", "}", "\"", "a {b} c", "\\", "; exit 3", "", " lead and trail ", "\\n",
    "[list a]{$x}\"", "名称 [exec touch x]",
};

}  // namespace

TEST_F(TkTest, DataShowsAsItselfInListRowsLabelsVariablesAndTexts) {
  tk::call({"ttk::treeview", ".tv", "-columns", tk::Obj(tk::Words{"c1", "c2"}), "-show", "headings"});
  tk::call({"ttk::label", ".lb"});
  tk::call({"text", ".tx"});
  for (auto& s : hostile) {
    std::string item = tk::tree_insert(".tv", {s, "#" + s});
    EXPECT_EQ((std::vector<std::string>{s, "#" + s}), tk::tree_values(".tv", item)) << s;

    tk::configure(".lb", {"-text", s});
    EXPECT_EQ(s, tk::cget(".lb", "-text"));

    tk::set_var("test_Var", s);
    EXPECT_EQ(s, tk::get_var("test_Var"));
    tk::configure(".lb", {"-textvariable", "test_Var"});
    EXPECT_EQ(s, tk::cget(".lb", "-text"));
    tk::configure(".lb", {"-textvariable", ""});

    tk::text_replace(".tx", s);
    EXPECT_EQ(s, tk::text_get(".tx"));
    EXPECT_EQ("disabled", tk::cget(".tx", "-state"));
  }
  // A row id chosen from data is a word too.
  std::string id = tk::tree_insert(".tv", {"v"}, "[exec touch x]");
  EXPECT_EQ("[exec touch x]", id);
  EXPECT_EQ("1", tk::calls({".tv", "exists", id}));
  tk::tree_selection_set(".tv", {id});
  EXPECT_EQ((std::vector<std::string>{id}), tk::tree_selection(".tv"));
  tk::update();
  EXPECT_FALSE(platform::exists(tmp / "x"));
}

TEST_F(TkTest, HandlersGetTheirWordsUnchangedAndStopTheirOwnErrors) {
  std::vector<std::string> got;
  tk::create_command("test_handler", [&](const tk::Words& args) {
    for (auto& a : args) got.push_back(a.str());
  });
  for (auto& s : hostile) {
    got.clear();
    tk::call({"test_handler", s, "second"});
    EXPECT_EQ((std::vector<std::string>{s, "second"}), got);
  }
  // A button's command and a bound event reach the handler by name only.
  tk::call({"ttk::button", ".b", "-text", "[exec touch x]", "-command", "test_handler"});
  got.clear();
  tk::call({".b", "invoke"});
  EXPECT_TRUE(got.empty());
  tk::bind(".b", "<<Test>>", "test_handler", true);
  tk::call({"event", "generate", ".b", "<<Test>>"});
  EXPECT_EQ((std::vector<std::string>{".b"}), got);

  // An exception ends the handler at the boundary: the command returns an
  // error with its Chinese reason (a failure's own, else the one of its
  // code, here none) and the error code naming the handler and its subject;
  // from the event loop it reaches the background-error handler, and the
  // next handler goes on.
  int after = 0;
  std::vector<std::string> background;
  tk::create_command("test_throws", [&](const tk::Words&) { throw std::runtime_error("boom"); });
  tk::create_command("test_fails_on", [&](const tk::Words&) { throw tk::Failure("/the/folder/", "gone"); });
  tk::create_command("test_after", [&](const tk::Words&) { ++after; });
  tk::create_command("test_bgerror", [&](const tk::Words& args) {
    background.push_back(args.at(0).str() + "|" + tk::call({"dict", "get", args.at(1), "-errorcode"}).str());
  });
  tk::call({"interp", "bgerror", "", "test_bgerror"});
  try {
    tk::call({"test_throws"});
    ADD_FAILURE() << "no error";
  } catch (const tk::TkError& e) {
    EXPECT_EQ(0u, std::string(e.what()).rfind("程序内部错误", 0)) << e.what();
  }
  tk::call({"after", "idle", "test_throws"});
  tk::call({"after", "idle", "test_fails_on"});
  tk::call({"after", "idle", "test_after"});
  tk::update();
  EXPECT_EQ(1, after);
  EXPECT_EQ(
      (std::vector<std::string>{"程序内部错误|TWINSWEEP test_throws {}", "gone|TWINSWEEP test_fails_on /the/folder/"}),
      background);
  EXPECT_FALSE(platform::exists(tmp / "x"));
}

TEST_F(TkTest, FailingCallsThrowWithTheToolkitsMessage) {
  EXPECT_THROW(tk::call({"no_such_command_here"}), tk::TkError);
  try {
    tk::call({"ttk::label", ".nope.child"});
    FAIL();
  } catch (const tk::TkError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find(".nope"));
  }
  EXPECT_THROW(tk::Obj("12a").integer(), tk::TkError);
  EXPECT_THROW(tk::Obj("{unbalanced").elements(), tk::TkError);
}

TEST_F(TkTest, ListValuesKeepEveryElementWhole) {
  tk::Obj list(tk::Words{"a b", "{", "", tk::Obj(tk::Words{"x", "y z"}), 42});
  auto e = list.elements();
  ASSERT_EQ(5u, e.size());
  EXPECT_EQ("a b", e[0].str());
  EXPECT_EQ("{", e[1].str());
  EXPECT_EQ("", e[2].str());
  EXPECT_EQ((std::vector<std::string>{"x", "y z"}),
            (std::vector<std::string>{e[3].elements()[0].str(), e[3].elements()[1].str()}));
  EXPECT_EQ(42, e[4].integer());
  EXPECT_EQ("5", tk::calls({"llength", list}));
}

TEST_F(TkTest, PhotoImagesLoadWholeFilesAndRefuseOthers) {
  std::string name = tk::photo_load(std::string(TS_SOURCE_DIR) + "/resources/velmoradonate.gif");
  EXPECT_EQ("375", tk::calls({"image", "width", name}));
  EXPECT_EQ("239", tk::calls({"image", "height", name}));
  EXPECT_THROW(tk::photo_load(tmp / "missing.gif"), tk::TkError);
  std::string bad = tmp.write("bad.gif", "not a picture at all");
  EXPECT_THROW(tk::photo_load(bad), tk::TkError);
  // A file name that looks like a script is only a name.
  std::string odd = tmp.write("[exec touch x].gif", "x");
  EXPECT_THROW(tk::photo_load(odd), tk::TkError);
  EXPECT_FALSE(platform::exists(tmp / "x"));
}

TEST_F(TkTest, DialogsGoThroughTheirReplaceableFunctions) {
  tk::Dialogs saved = tk::dialogs();
  std::vector<std::string> seen;
  tk::dialogs().warning = [&](const std::string& t, const std::string& m) { seen.push_back("W " + t + "|" + m); };
  tk::dialogs().info = [&](const std::string& t, const std::string& m) { seen.push_back("I " + t + "|" + m); };
  tk::dialogs().yesno = [&](const std::string& t, const std::string& m) {
    seen.push_back("Q " + t + "|" + m);
    return false;
  };
  tk::dialogs().choose_directory = [&](const tk::Words&) { return std::string("/chosen"); };
  tk::showwarning("系统错误", "[exec touch x]");
  tk::showinfo("完成", "$env(HOME)");
  EXPECT_FALSE(tk::askyesno("清空数据库确认", "{"));
  EXPECT_EQ("/chosen", tk::askdirectory());
  EXPECT_EQ((std::vector<std::string>{"W 系统错误|[exec touch x]", "I 完成|$env(HOME)", "Q 清空数据库确认|{"}), seen);
  tk::dialogs() = saved;
}

TEST_F(TkTest, UpdateRunsPendingEvents) {
  int ran = 0;
  tk::create_command("test_idle", [&](const tk::Words&) { ++ran; });
  tk::call({"after", "idle", "test_idle"});
  EXPECT_EQ(0, ran);
  tk::update();
  EXPECT_EQ(1, ran);
}

// Tcl keeps a character beyond the Basic Multilingual Plane as two
// surrogates and a NUL as two bytes; whatever goes in comes back as the
// same UTF-8 bytes, by every way a text is read back.
TEST_F(TkTest, TextsComeBackAsTheSameUtf8ThroughEveryWidget) {
  tk::call({"ttk::treeview", ".utv", "-columns", tk::Obj(tk::Words{"c1"}), "-show", "headings"});
  tk::call({"ttk::entry", ".uen"});
  tk::call({"text", ".utx"});
  std::vector<std::string> got;
  tk::create_command("test_utf8_handler", [&](const tk::Words& args) { got.push_back(args.at(0).str()); });
  const std::vector<std::string> texts = {"📁档案", "/tmp/📁档案/𝟏 ẞ", std::string("a\0b", 3), "😀", "中文"};
  for (const std::string& s : texts) {
    tk::set_var("test_utf8_Var", s);
    EXPECT_EQ(s, tk::get_var("test_utf8_Var"));
    std::string item = tk::tree_insert(".utv", {s});
    EXPECT_EQ(std::vector<std::string>{s}, tk::tree_values(".utv", item));
    tk::call({".uen", "delete", 0, "end"});
    tk::call({".uen", "insert", 0, s});
    EXPECT_EQ(s, tk::calls({".uen", "get"}));
    got.clear();
    tk::call({"test_utf8_handler", s});
    EXPECT_EQ(std::vector<std::string>{s}, got);
  }
  // A text box keeps emoji (a NUL cannot be typed there).
  tk::text_replace(".utx", "📁档案");
  EXPECT_EQ("📁档案", tk::text_get(".utx"));
  // Tcl sees the two-character name as its characters, not as broken bytes.
  EXPECT_EQ("档案", tk::calls({"string", "range", "📁档案", "end-1", "end"}));
}

// The folder chooser's answer is converted like every other text (the
// stand-in builds its answer in Tcl, as the chooser's entry does).
TEST_F(TkTest, TheFolderChoosersAnswerIsRealUtf8) {
  tk::set_var("test_chosen", "/home/用户/📁档案");
  tk::call({"rename", "tk_chooseDirectory", "test_saved_chooser"});
  tk::call({"proc", "tk_chooseDirectory", "args", "string range $::test_chosen 0 end"});
  std::string answer;
  try {
    answer = tk::askdirectory();
  } catch (...) {
  }
  tk::call({"rename", "tk_chooseDirectory", ""});
  tk::call({"rename", "test_saved_chooser", "tk_chooseDirectory"});
  EXPECT_EQ("/home/用户/📁档案", answer);
}

// Control characters show as their pictures, on one row, while the values
// read back stay exact.
TEST_F(TkTest, ListsShowControlCharactersAsVisibleMarksAndKeepTheExactValues) {
  struct Case {
    std::string value, shown;
  } cases[] = {
      {"a\nb", "a␤b"}, {"tab\there", "tab␉here"},        {std::string("\x01\x1f\x7f", 3), "␁␟␡"},
      {"\r\n", "␍␤"},  {"plain 名称 📁", "plain 名称 📁"}, {"", ""},
  };
  tk::call({"ttk::treeview", ".ctv", "-columns", tk::Obj(tk::Words{"c1", "c2"}), "-show", "headings"});
  for (const Case& c : cases) {
    EXPECT_EQ(c.shown, tk::display_line(c.value));
    std::string item = tk::tree_insert(".ctv", {c.value, "key\n" + c.value});
    EXPECT_EQ((std::vector<std::string>{c.value, "key\n" + c.value}), tk::tree_values(".ctv", item));
    auto shown = tk::call({".ctv", "item", item, "-values"}).elements();
    EXPECT_EQ(c.shown, shown.at(0).str());
    EXPECT_EQ("key␤" + c.shown, shown.at(1).str());
  }
  // Emptying the list forgets the exact values; a row reusing an id shows
  // and gives its own.
  tk::tree_insert(".ctv", {"x\ny", "k"}, "row7");
  tk::tree_clear(".ctv");
  tk::tree_insert(".ctv", {"plain", "k"}, "row7");
  EXPECT_EQ((std::vector<std::string>{"plain", "k"}), tk::tree_values(".ctv", "row7"));
}

// Tcl cannot carry a byte that is not part of valid UTF-8: every way in
// shows it as \xNN, and list rows give their exact bytes back. A real name
// that reads like such an escape stays itself.
TEST_F(TkTest, BytesThatAreNotUtf8ShowEscapedAndListRowsKeepThem) {
  const std::string bad = "/d/caf\xe9/\xb2\xe2\xca\xd4/\xff";
  const std::string shown = "/d/caf\\xe9/\\xb2\\xe2\\xca\\xd4/\\xff";
  tk::call({"ttk::label", ".blb"});
  tk::call({"text", ".btx"});
  tk::set_var("test_bytes_Var", bad);
  EXPECT_EQ(shown, tk::get_var("test_bytes_Var"));
  tk::configure(".blb", {"-text", bad});
  EXPECT_EQ(shown, tk::cget(".blb", "-text"));
  tk::text_replace(".btx", bad);
  EXPECT_EQ(shown, tk::text_get(".btx"));
  std::vector<std::string> got;
  tk::create_command("test_bytes_handler", [&](const tk::Words& args) { got.push_back(args.at(0).str()); });
  tk::call({"test_bytes_handler", bad});
  EXPECT_EQ(std::vector<std::string>{shown}, got);

  tk::call({"ttk::treeview", ".btv", "-columns", tk::Obj(tk::Words{"c1", "c2"}), "-show", "headings"});
  const std::string row = tk::tree_insert(".btv", {bad, "two\n" + bad});
  EXPECT_EQ((std::vector<std::string>{bad, "two\n" + bad}), tk::tree_values(".btv", row));
  auto values = tk::call({".btv", "item", row, "-values"}).elements();
  EXPECT_EQ(shown, values.at(0).str());
  EXPECT_EQ("two␤" + shown, values.at(1).str());
  const std::string lookalike = tk::tree_insert(".btv", {shown, ""});
  EXPECT_EQ((std::vector<std::string>{shown, ""}), tk::tree_values(".btv", lookalike));

  // A handler's failure names its subject escaped too.
  std::vector<std::string> subjects;
  tk::create_command("test_bytes_fails", [&](const tk::Words&) { throw tk::Failure(bad, "gone"); });
  tk::create_command("test_bytes_bgerror", [&](const tk::Words& args) {
    subjects.push_back(tk::call({"lindex", tk::call({"dict", "get", args.at(1), "-errorcode"}), 2}).str());
  });
  tk::call({"interp", "bgerror", "", "test_bytes_bgerror"});
  tk::call({"after", "idle", "test_bytes_fails"});
  tk::update();
  EXPECT_EQ(std::vector<std::string>{shown}, subjects);
}

// The toolkit's dialogs speak Chinese: a real message box shows Chinese
// buttons, and the folder chooser's texts are translated.
TEST_F(TkTest, TheToolkitsDialogsSpeakChinese) {
  EXPECT_EQ("&确定", tk::calls({"namespace", "inscope", "::tk", "::msgcat::mc", "&OK"}));
  EXPECT_EQ("&取消", tk::calls({"namespace", "inscope", "::tk", "::msgcat::mc", "&Cancel"}));
  EXPECT_EQ("&是", tk::calls({"namespace", "inscope", "::tk", "::msgcat::mc", "&Yes"}));
  EXPECT_EQ("&否", tk::calls({"namespace", "inscope", "::tk", "::msgcat::mc", "&No"}));
  EXPECT_EQ("选择文件夹", tk::calls({"namespace", "inscope", "::tk", "::msgcat::mc", "Choose Directory"}));
  // On Windows the box is the system's own (MessageBoxW), whose buttons are
  // no Tk widgets to read: Linux only from here.
#ifndef _WIN32
  // Opens a real yes/no box, reads its buttons and answers "no".
  BoxTurn turn;
  std::vector<std::string> buttons;
  tk::create_command("test_read_box", [&](const tk::Words&) {
    const std::string box = ".__tk__messagebox";
    if (tk::calls({"winfo", "exists", box}) != "1" || tk::calls({"winfo", "exists", box + ".no"}) != "1") {
      tk::call({"after", 50, "test_read_box"});  // not built yet
      return;
    }
    for (const char* b : {"yes", "no", "ok"}) {
      const std::string w = box + "." + b;
      if (tk::calls({"winfo", "exists", w}) == "1") buttons.push_back(tk::cget(w, "-text"));
    }
    tk::call({box + ".no", "invoke"});
  });
  tk::call({"after", 300, "test_read_box"});
  tk::Dialogs real = tk::dialogs();
  EXPECT_FALSE(real.yesno("清空数据库确认", "确定要清空吗？"));
  EXPECT_EQ((std::vector<std::string>{"是", "否"}), buttons);
#endif
}
