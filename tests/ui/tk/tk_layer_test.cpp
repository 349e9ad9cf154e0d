// The Tcl/Tk layer: data is only ever a word, never a script; handlers,
// errors, lists, photo images and the replaceable dialogs.
#include <unistd.h>

#include <fstream>

#include "platform/platform.h"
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
    "[exec touch x]", "$env(HOME)", "{", "}", "\"", "a {b} c", "\\", "; exit 3", "", " lead and trail ",
    "\\n", "[list a]{$x}\"", "名称 [exec touch x]",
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
  EXPECT_TRUE(tk::tree_exists(".tv", id));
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
  // error with its text and the error code naming the handler and its
  // subject; from the event loop it reaches the background-error handler, and
  // the next handler goes on.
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
    EXPECT_EQ(0u, std::string(e.what()).rfind("boom", 0)) << e.what();
  }
  tk::call({"after", "idle", "test_throws"});
  tk::call({"after", "idle", "test_fails_on"});
  tk::call({"after", "idle", "test_after"});
  tk::update();
  EXPECT_EQ(1, after);
  EXPECT_EQ((std::vector<std::string>{"boom|TWINSWEEP test_throws {}", "gone|TWINSWEEP test_fails_on /the/folder/"}),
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
  tk::dialogs().choose_directory = [&] { return std::string("/chosen"); };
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
