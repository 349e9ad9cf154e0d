// Fixtures that run the real start-up in the test process, with HOME in a
// temporary folder, the counter fetches off and every dialog answered by
// the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "ui/tk/tk.h"

// Start-up that may fail: start() returns start_up's result.
class StartupTest : public ::testing::Test {
 protected:
  // HOME -> home.path(), store.dev_mode = 1, dialogs answered by the members.
  void SetUp() override;
  void TearDown() override;
  int start();  // runs the start-up; -1 when the window is ready
  void pump();  // processes pending window events
  // Invokes a button from the event loop, as a click does, so that a failing
  // handler reaches the background-error handler.
  void press(const std::string& button);
  // Presses and releases the left button on a row of a tree view, as a user
  // clicks (with idle time between clicks); twice makes a double click.
  // `state` gives held modifiers such as "Control".
  void click_row(const std::string& tv, const std::string& item, int times = 1, const std::string& state = "");

  TempDir home;
  std::vector<std::pair<std::string, std::string>> warnings, infos, questions;  // (title, message)
  bool answer_yes = true;                                                       // answer of askyesno
  std::string chosen_directory;                                                 // answer of askdirectory
  std::vector<std::string> chooser_options;                                     // the options it was last asked with

 private:
  tk::Dialogs saved_dialogs_;
};

// Start-up that must reach the event loop.
class AppTest : public StartupTest {
 protected:
  void SetUp() override;
  virtual void before_start_up() {}  // prepare the home folder or database before start-up
};

// The data folder and database file inside a home folder.
std::string data_folder(const std::string& home);
std::string database_file(const std::string& home);
