// The one door from the work functions to the window: status texts,
// operation-log entries and a call that keeps the window alive. In the
// program it is the status bar and the operation log (each call redraws and
// lets pending window events run); tests record.
#pragma once

#include <string>

namespace store {

struct Reporter {
  virtual ~Reporter() = default;
  virtual void status(const std::string& text) = 0;
  virtual void log(const std::string& operation, const std::string& result, const std::string& path) = 0;
  // Called by long work between its steps where no text changes, so that the
  // window can redraw and handle input; work without a window ignores it.
  virtual void keep_alive() {}
  // Called from inside one long database statement: redraws the window but
  // runs no handler, since none may use the connection mid-statement.
  virtual void redraw() {}
};

}  // namespace store
