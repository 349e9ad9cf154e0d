// A recording reporter that asks for the stop a closed window asks for, as
// a close handled inside the redraw of a given status text would.
#pragma once

#include <string>

#include "store/stop_request.h"
#include "tests/support/recording_reporter.h"

struct StoppingReporter : RecordingReporter {
  std::string trigger;  // the stop comes with the first status text holding it
  void status(const std::string& text) override {
    RecordingReporter::status(text);
    if (text.find(trigger) != std::string::npos) store::request_stop();
  }
};
