// The scope that keeps buttons disabled while an operation runs: every way
// out of the operation leaves them as it says, and a failing restore of one
// widget does not keep the others disabled.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/tk/tk.h"
#include "ui/widget_state.h"

using namespace ui;

namespace {

class DisabledWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tk::initialised()) tk::init("widget_state_tests");
    for (const char* b : {".a", ".b", ".c"}) tk::call({"ttk::button", b});
  }
  void TearDown() override {
    for (const char* b : {".a", ".b", ".c"})
      if (tk::call({"winfo", "exists", b}).integer() == 1) tk::call({"destroy", b});
  }
  static std::string state(const std::string& w) { return tk::cget(w, "-state"); }
};

}  // namespace

TEST_F(DisabledWidgetsTest, EveryWayOutLeavesTheStateItSays) {
  enum class Way { fails, enables_early, keeps_disabled, falls_off_the_end };
  struct Case {
    Way way;
    const char* inside_after;  // state of ".a" at the scope's last step ("" when it fails before)
    const char* after;         // state of ".a" after the scope
  };
  const Case cases[] = {
      {Way::fails, "", "normal"},
      {Way::enables_early, "normal", "normal"},
      {Way::keeps_disabled, "disabled", "disabled"},
      {Way::falls_off_the_end, "disabled", "normal"},
  };
  for (const Case& c : cases) {
    set_state(".a", WidgetState::normal);
    std::string inside;
    try {
      DisabledWidgets scope({".a", ".b"});
      EXPECT_EQ("disabled", state(".b"));
      if (c.way == Way::fails) throw std::runtime_error("step failed");
      if (c.way == Way::enables_early) scope.enable_now();
      if (c.way == Way::keeps_disabled) scope.keep_disabled();
      inside = state(".a");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(c.inside_after, inside) << static_cast<int>(c.way);
    EXPECT_EQ(c.after, state(".a")) << static_cast<int>(c.way);
    EXPECT_EQ(c.after, state(".b")) << static_cast<int>(c.way);
  }
}

TEST_F(DisabledWidgetsTest, AWidgetGoneMeanwhileDoesNotKeepTheOthersDisabled) {
  {
    DisabledWidgets scope({".a", ".b", ".c"});
    tk::call({"destroy", ".b"});
  }
  EXPECT_EQ("normal", state(".a"));
  EXPECT_EQ("normal", state(".c"));
}

TEST_F(DisabledWidgetsTest, EnablingEarlyReportsAFailureAndTheRestComeBackAtTheEnd) {
  {
    DisabledWidgets scope({".a", ".b"});
    tk::call({"destroy", ".a"});
    EXPECT_THROW(scope.enable_now(), std::exception);
  }
  EXPECT_EQ("normal", state(".b"));
}
