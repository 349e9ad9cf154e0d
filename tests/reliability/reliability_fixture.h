// Shared pieces of the reliability tests: a home folder whose data folder
// holds the program's own database file, a synthetic tree of files with
// duplicates, a child process that runs work functions and is killed with
// SIGKILL at a chosen point, and checks of the database against the disk.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/db.h"
#include "store/reporter.h"
#include "tests/support/temp_dir.h"

// A reporter that kills its own process with SIGKILL when the first status
// text that contains `kill_on` arrives, as the run reports it (before the
// commit that follows a progress text).
struct KillingReporter : store::Reporter {
  std::string kill_on;
  void status(const std::string& text) override;
  void log(const std::string&, const std::string&, const std::string&) override {}
};

// A reporter that ignores everything.
struct QuietReporter : store::Reporter {
  void status(const std::string&) override {}
  void log(const std::string&, const std::string&, const std::string&) override {}
};

// Runs body in a forked child. Returns the signal that ended the child, or 0
// when it exited normally (with exit code in *exit_code).
int run_in_child(const std::function<void()>& body, int* exit_code = nullptr);

class ReliabilityTest : public FileTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Files tree/d<i>/f<j>.bin; every `dup_every`-th file repeats an earlier
  // content. Returns the files' paths.
  std::vector<std::string> make_tree(int folders, int files_per_folder, int dup_every, size_t size);

  std::unique_ptr<store::Db> open_db();
  void mark(const std::string& folder_key);
  // A complete scan of folder_key: walk and record, digests, recount.
  void full_scan(store::Db& db, store::Reporter& rep, const std::string& folder_key);

  std::string integrity_check();
  // filename -> (size, digest) of every row.
  std::map<std::string, std::pair<int64_t, std::string>> rows();
  // Asserts that the rows are exactly the regular files under tree/ with
  // their sizes and real SHA-512 digests.
  void expect_db_matches_disk();
  // Runs the real start-up in a forked child (HOME = home) and expects the
  // window. The child must not inherit a started Tk, so this needs a test
  // process of its own, as CTest runs every test.
  void expect_start_works();

  std::string home, db_file, tree;  // tree is a folder key
};

std::string sha512_of(const std::string& path);
