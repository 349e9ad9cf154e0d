// A reporter that records what the work functions tell it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "store/reporter.h"

struct LogEntry {
  std::string operation, result, path;
  bool operator==(const LogEntry&) const = default;
  // Readable in a failed expectation.
  friend std::ostream& operator<<(std::ostream& os, const LogEntry& e) {
    return os << "{" << e.operation << ", " << e.result << ", " << e.path << "}";
  }
};

struct RecordingReporter : store::Reporter {
  std::vector<std::string> statuses;
  std::vector<LogEntry> logs;
  void status(const std::string& text) override { statuses.push_back(text); }
  void log(const std::string& operation, const std::string& result, const std::string& path) override {
    logs.push_back({operation, result, path});
  }
};
