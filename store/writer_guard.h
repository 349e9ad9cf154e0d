// One writer at a time: the operations that rewrite recorded files or counts
// (scan, un-marking, minimum-size change with its recount, delete and
// archive, database reset, compaction) share one guard. While one holds it, a
// second is refused before it changes anything. The guard is released on
// every way out of the holder, also when it throws.
#pragma once

#include <string>

class WriterGuard {
 public:
  // Takes the guard for the named operation when it is free.
  explicit WriterGuard(const std::string& operation);
  ~WriterGuard();
  WriterGuard(const WriterGuard&) = delete;
  WriterGuard& operator=(const WriterGuard&) = delete;

  bool acquired() const { return acquired_; }

  // The operation holding the guard, "" when free.
  static const std::string& holder();

 private:
  bool acquired_ = false;
};
