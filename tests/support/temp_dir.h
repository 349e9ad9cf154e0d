// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  // path() joined with a relative name written with '/' (the system's
  // separator on Windows).
  std::string operator/(const std::string& rel) const;
  // Writes a file (creating its folders) with the given content.
  std::string write(const std::string& rel, const std::string& content) const;
  std::string mkdir(const std::string& rel) const;

 private:
  std::string path_;
};

// Fixture for tests that work on files: a fresh temporary folder per test.
class FileTest : public ::testing::Test {
 protected:
  TempDir tmp;
};
