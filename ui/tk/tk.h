// Thin C++ layer over the Tcl/Tk C API. Every call into Tcl passes one
// Tcl_Obj per word through Tcl_EvalObjv; no Tcl script is ever built out of
// data, so a file called "[exec rm -rf ~]" is only ever a word.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/error_text.h"

struct Tcl_Interp;
struct Tcl_Obj;

namespace tk {

class TkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A counted reference to a Tcl value.
class Obj {
 public:
  Obj();  // the empty text
  Obj(const char* s);
  Obj(const std::string& s);
  Obj(int v);
  Obj(long v);
  Obj(long long v);
  Obj(double v);
  Obj(const std::vector<Obj>& list);  // a Tcl list
  explicit Obj(Tcl_Obj* o);           // takes a new reference
  Obj(const Obj& o);
  Obj(Obj&& o) noexcept;
  Obj& operator=(Obj o) noexcept;
  ~Obj();

  std::string str() const;            // real UTF-8 (see from_tcl)
  long long integer() const;          // throws TkError when not an integer
  std::vector<Obj> elements() const;  // list elements; throws when not a list
  Tcl_Obj* get() const { return obj_; }

 private:
  Tcl_Obj* obj_;
};

using Words = std::vector<Obj>;

// Tcl's internal form of a string (len -1: up to its NUL) as real UTF-8:
// NUL bytes and characters beyond the Basic Multilingual Plane come back as
// they went in. Every text from Tcl passes through here; every text into
// Tcl takes the opposite way in Obj's constructors, which write a byte that
// is not part of valid UTF-8 as the text \xNN (Tcl cannot carry it), so a
// path with such bytes never comes back from Tcl: the exact values of list
// rows are kept on this side (tree_values).
std::string from_tcl(const char* s, int len);

// Starts Tcl and Tk in this process (once). argv0 lets Tcl find its library.
void init(const char* argv0);
bool initialised();
Tcl_Interp* interp();
// Deletes the interpreter and its windows, so that init can start afresh
// (tests that run several start-ups in one process).
void shutdown();

// Runs one command, one Obj per word; returns its result. Throws TkError.
Obj call(const Words& words);
inline std::string calls(const Words& words) { return call(words).str(); }

// Global variables (text variables of labels and buttons).
void set_var(const std::string& name, const Obj& value);
std::string get_var(const std::string& name);

// A failure that a handler reports with the thing it worked on (a folder or
// a file) and the reason the user reads (Chinese, see store/error_text.h);
// any other exception reports no subject and the reason of its code.
class Failure : public store::ReasonError {
 public:
  Failure(const std::string& what_failed, const std::string& reason)
      : store::ReasonError(reason), subject(what_failed) {}
  std::string subject;
};

// A Tcl command that runs a C++ handler. The handler gets the words after the
// command name. An exception stops at this boundary: the command returns
// TCL_ERROR with the exception's Chinese reason (failure_reason,
// store/format.h) as its result and the error code
// {TWINSWEEP <command name> <subject>}, so that an error in an event's
// handler reaches the background-error handler and the event loop goes on.
using Handler = std::function<void(const Words& args)>;
void create_command(const std::string& name, Handler handler);

// "bind WIDGET EVENT NAME": the script is the fixed handler name (with %W
// when the handler needs the event's widget).
void bind(const std::string& widget, const std::string& event, const std::string& command_name,
          bool pass_widget = false);

// Runs fn once on the window's thread after ms milliseconds, from the event
// loop (a Tcl timer; no script involved).
void after(int ms, std::function<void()> fn);

// Processes all pending window events (Tcl "update").
void update();
// Processes every event already pending (window, timer and idle events, the
// redraws among them, what the display has sent), as "update" does, but
// without its round trip to the display server and, under X11, without a
// wait on Tcl's notifier thread: the redraws are sent, not waited for. A
// long operation shows hundreds of texts, and each such wait would stall it
// while the server or the notifier thread waits for a processor.
void process_pending_events();
// Runs only the pending redraws and layout (Tcl "update idletasks"): safe
// where no handler may run, inside a database statement say.
void update_idletasks();

// A photo image loaded whole from a file; returns the image's name. Throws
// when the file is missing or is not a picture. The image lives until the
// interpreter ends, so whoever shows it can refer to it by name.
std::string photo_load(const std::string& file);

// Runs the event loop until the main window is destroyed or, after an event,
// stop() (when given) is true.
void main_loop(const std::function<bool()>& stop = {});

// The dialogs, each one replaceable function so that tests can answer them.
struct Dialogs {
  std::function<void(const std::string& title, const std::string& message)> warning;
  std::function<void(const std::string& title, const std::string& message)> info;
  std::function<bool(const std::string& title, const std::string& message)> yesno;
  // Options are words after "tk_chooseDirectory" ("-mustexist", 1).
  std::function<std::string(const Words& options)> choose_directory;  // "" when cancelled
};
Dialogs& dialogs();
void showwarning(const std::string& title, const std::string& message);
void showinfo(const std::string& title, const std::string& message);
bool askyesno(const std::string& title, const std::string& message);
std::string askdirectory(const Words& options = {});

// Widget helpers used by every page.
void configure(const std::string& widget, const Words& options);
std::string cget(const std::string& widget, const std::string& option);
void place(const std::string& widget, int x, int y);                  // anchor nw
void set_state(const std::string& button, const std::string& state);  // "normal"/"disabled"/"1"
void text_replace(const std::string& text_widget, const std::string& value, bool keep_disabled = true);
std::string text_get(const std::string& text_widget);  // "1.0" to "end - 1 chars"

// The text a list shows for a value: bytes that are not part of valid
// UTF-8 become \xNN, and control characters their visible pictures (a
// newline U+2424, other C0 codes U+2400 + code, DEL U+2421), so a name with
// a newline stays on its one row.
std::string display_line(const std::string& value);

// Treeview helpers.
void tree_clear(const std::string& tv);
// Inserts at the end of the top level; id "" lets the tree choose. Returns
// the item id. Every value is shown through display_line; tree_values still
// gives the exact values, bytes that are not UTF-8 included.
std::string tree_insert(const std::string& tv, const std::vector<std::string>& values, const std::string& id = "");
std::vector<std::string> tree_children(const std::string& tv);
std::vector<std::string> tree_values(const std::string& tv, const std::string& item);
std::vector<std::string> tree_selection(const std::string& tv);
void tree_selection_set(const std::string& tv, const std::vector<std::string>& items);
void tree_selection_remove(const std::string& tv, const std::string& item);

}  // namespace tk
