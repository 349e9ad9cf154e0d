// Log entries held back until a list is filled: writing an entry redraws the
// window and lets other handlers run, which must not happen between reading
// a folder and showing what was read.
#pragma once

#include <string>
#include <vector>

#include "store/reporter.h"

namespace ui {

struct DeferredLog : store::Reporter {
  struct Entry {
    std::string operation, result, path;
  };
  std::vector<Entry> entries;

  void status(const std::string&) override {}
  void log(const std::string& operation, const std::string& result, const std::string& path) override {
    entries.push_back({operation, result, path});
  }
  // Writes the held entries to `to`, in the order they came.
  void replay(store::Reporter& to) const {
    for (const Entry& e : entries) to.log(e.operation, e.result, e.path);
  }
};

}  // namespace ui
