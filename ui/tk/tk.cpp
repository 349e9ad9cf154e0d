// Tcl/Tk C API layer: objects, calls, variables, commands, dialogs.
#include "ui/tk/tk.h"

#include "store/stop_request.h"

#include <tcl.h>
#include <tk.h>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "platform/platform.h"

namespace tk {

// Puts a C++ face on one Tcl interpreter: Obj holds counted Tcl values, and the widget helpers
// build a list of words for call, which evaluates it and turns a Tcl error into TkError. In the
// other direction, dispatch runs C++ handlers as Tcl commands and turns their exceptions into Tcl
// errors. init has to come first, because interp() throws while this pointer is null. Tree rows
// also keep state on the C++ side, which tree_insert writes, tree_values reads and tree_clear and
// shutdown drop.
static Tcl_Interp* g_interp = nullptr;

// The exact values of rows whose shown values differ from them (a name with
// a control character), by tree and item, so that the handlers read back
// the name itself and not its picture.
static std::map<std::pair<std::string, std::string>, std::vector<std::string>> g_exact_rows;

namespace {

// Tcl keeps strings in its own form: a NUL byte is two bytes, and a
// character beyond the Basic Multilingual Plane is a pair of surrogates.
// Every text crosses into and out of Tcl through the "utf-8" encoding, so
// the program only ever sees real UTF-8.
Tcl_Encoding utf8_encoding() {
  // Looked up on first use and kept for the life of the process. If the lookup throws, the static
  // stays unset and the next call tries again.
  static Tcl_Encoding enc = [] {
    Tcl_Encoding e = Tcl_GetEncoding(nullptr, "utf-8");
    if (!e) throw TkError("Tcl has no utf-8 encoding");
    return e;
  }();
  return enc;
}

// RAII over a Tcl_DString.
struct DString {
  Tcl_DString ds;
  DString() { Tcl_DStringInit(&ds); }
  ~DString() { Tcl_DStringFree(&ds); }
  // A short string lives in a buffer inside the Tcl_DString, so a bytewise copy would point into
  // the other object, and a long one would be freed twice.
  DString(const DString&) = delete;
  DString& operator=(const DString&) = delete;
};

// File names are bytes, and Tcl would read a byte that is not part of valid
// UTF-8 as a Latin-1 character, which comes back as other bytes. Such a
// byte goes in as the text \xNN instead: the window shows it that way, and
// no text read back from Tcl has the bytes of a path it was not given.
Tcl_Obj* new_string_obj(const std::string& s) {
  const std::string escaped = platform::is_valid_utf8(s) ? std::string() : platform::escape_invalid_utf8(s);
  const std::string& text = escaped.empty() ? s : escaped;
  DString d;
  Tcl_ExternalToUtfDString(utf8_encoding(), text.data(), static_cast<int>(text.size()), &d.ds);
  return Tcl_NewStringObj(Tcl_DStringValue(&d.ds), Tcl_DStringLength(&d.ds));
}

}  // namespace

std::string from_tcl(const char* s, int len) {
  DString d;
  Tcl_UtfToExternalDString(utf8_encoding(), s, len, &d.ds);
  // Taking the length from the DString instead of searching for a terminator keeps NUL bytes
  // inside the text.
  return std::string(Tcl_DStringValue(&d.ds), static_cast<size_t>(Tcl_DStringLength(&d.ds)));
}

Obj::Obj() : obj_(Tcl_NewObj()) { Tcl_IncrRefCount(obj_); }
Obj::Obj(const char* s) : obj_(new_string_obj(s)) { Tcl_IncrRefCount(obj_); }
Obj::Obj(const std::string& s) : obj_(new_string_obj(s)) { Tcl_IncrRefCount(obj_); }
Obj::Obj(int v) : obj_(Tcl_NewIntObj(v)) { Tcl_IncrRefCount(obj_); }
Obj::Obj(long v) : obj_(Tcl_NewWideIntObj(v)) { Tcl_IncrRefCount(obj_); }
Obj::Obj(long long v) : obj_(Tcl_NewWideIntObj(v)) { Tcl_IncrRefCount(obj_); }
Obj::Obj(double v) : obj_(Tcl_NewDoubleObj(v)) { Tcl_IncrRefCount(obj_); }
Obj::Obj(const std::vector<Obj>& list) {
  std::vector<Tcl_Obj*> items;
  items.reserve(list.size());
  for (auto& o : list) items.push_back(o.get());
  obj_ = Tcl_NewListObj(static_cast<int>(items.size()), items.data());
  Tcl_IncrRefCount(obj_);
}
Obj::Obj(Tcl_Obj* o) : obj_(o ? o : Tcl_NewObj()) { Tcl_IncrRefCount(obj_); }
Obj::Obj(const Obj& o) : obj_(o.obj_) { Tcl_IncrRefCount(obj_); }
Obj::Obj(Obj&& o) noexcept : obj_(o.obj_) { o.obj_ = nullptr; }
Obj& Obj::operator=(Obj o) noexcept {
  std::swap(obj_, o.obj_);
  return *this;
}
Obj::~Obj() {
  if (obj_) Tcl_DecrRefCount(obj_);
}

std::string Obj::str() const {
  int len = 0;
  // The pointer belongs to the Tcl object, so the text is copied out at once.
  const char* p = Tcl_GetStringFromObj(obj_, &len);
  return from_tcl(p, len);
}

long long Obj::integer() const {
  Tcl_WideInt v = 0;
  if (Tcl_GetWideIntFromObj(g_interp, obj_, &v) != TCL_OK) throw TkError("not an integer: " + str());
  return v;
}

std::vector<Obj> Obj::elements() const {
  int n = 0;
  Tcl_Obj** items = nullptr;
  if (Tcl_ListObjGetElements(g_interp, obj_, &n, &items) != TCL_OK) throw TkError("not a list: " + str());
  std::vector<Obj> out;
  out.reserve(n);
  // items points into the list's own storage, which Tcl may drop if the value is converted to
  // another type. A reference per element lets the result outlive that.
  for (int i = 0; i < n; ++i) out.emplace_back(items[i]);
  return out;
}

void init(const char* argv0) {
  if (g_interp) return;
  // Sets up the Tcl library and its encodings, so it precedes the first interpreter and the first
  // text converted by Obj.
  Tcl_FindExecutable(argv0);
  g_interp = Tcl_CreateInterp();
  // Tk names the application and its window class after argv0's last part.
  Tcl_SetVar2Ex(g_interp, "argv0", nullptr, Obj(argv0).get(), TCL_GLOBAL_ONLY);
  // Tk's start-up relies on Tcl's script library, hence this order.
  if (Tcl_Init(g_interp) != TCL_OK) throw TkError(std::string("Tcl_Init: ") + Tcl_GetStringResult(g_interp));
  if (Tk_Init(g_interp) != TCL_OK) throw TkError(std::string("Tk_Init: ") + Tcl_GetStringResult(g_interp));
  // The toolkit's own dialogs (message box buttons, the folder chooser)
  // speak Simplified Chinese like the rest of the window. Changing the
  // locale reloads Tk's message catalogue for it.
  call({"::msgcat::mclocale", "zh_cn"});
  // Tk's catalogue answers yes/no with "OK"/"Cancel"; a Chinese yes/no box
  // reads "是"/"否".
  call({"namespace", "inscope", "::tk", "::msgcat::mcset", "zh_cn", "&Yes", "&是"});
  // mcset files a translation under the namespace it is called from; inscope makes that ::tk,
  // where Tk's dialogs look. It follows mclocale, whose reload could overwrite it.
  call({"namespace", "inscope", "::tk", "::msgcat::mcset", "zh_cn", "&No", "&否"});
}

bool initialised() { return g_interp != nullptr; }

void shutdown() {
  if (!g_interp) return;
  Tcl_Interp* ip = g_interp;
  // Cleared before the deletion, so code that runs while the windows are torn down finds Tk not
  // started rather than a half-deleted interpreter.
  g_interp = nullptr;
  // A later interpreter may use the same tree and item names, and stale entries would then answer
  // for its rows.
  g_exact_rows.clear();
  Tcl_DeleteInterp(ip);
}

Tcl_Interp* interp() {
  if (!g_interp) throw TkError("Tk is not started");
  return g_interp;
}

Obj call(const Words& words) {
  Tcl_Interp* ip = interp();
  std::vector<Tcl_Obj*> objv;
  objv.reserve(words.size());
  // Raw pointers only: words keeps the references alive during the evaluation.
  for (auto& w : words) objv.push_back(w.get());
  int rc = Tcl_EvalObjv(ip, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  // Holding a reference here keeps the result valid after the reset below.
  Obj result(Tcl_GetObjResult(ip));
  if (rc != TCL_OK) {
    std::string cmd;
    // Only the first three words are quoted, so a failed {"bind", ".nb", "<1>", "x"} ends in
    // "[bind .nb <1>]".
    for (size_t i = 0; i < words.size() && i < 3; ++i) cmd += (i ? " " : "") + words[i].str();
    throw TkError(result.str() + " [" + cmd + "]");
  }
  // Without this, a handler that uses call would leave the last inner result behind as the result
  // of its own command.
  Tcl_ResetResult(ip);
  return result;
}

void set_var(const std::string& name, const Obj& value) {
  // TCL_LEAVE_ERR_MSG puts the reason into the interpreter's result, where the throw reads it.
  if (!Tcl_SetVar2Ex(interp(), name.c_str(), nullptr, value.get(), TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG))
    throw TkError(from_tcl(Tcl_GetStringResult(interp()), -1));
}

std::string get_var(const std::string& name) {
  Tcl_Obj* o = Tcl_GetVar2Ex(interp(), name.c_str(), nullptr, TCL_GLOBAL_ONLY);
  // An unset variable reads as "", the same as an empty one.
  return o ? Obj(o).str() : std::string();
}

namespace {
// Heap block owned by its Tcl command: dispatch borrows it on each run, and free_command deletes
// it when the command goes away.
struct CommandData {
  std::string name;
  Handler handler;
};

int fail(Tcl_Interp* ip, const std::string& name, const std::string& subject, const std::string& reason) {
  Tcl_SetObjResult(ip, Obj(reason).get());
  // As a list of objects, so that a subject with stray bytes goes in escaped.
  Tcl_SetObjErrorCode(ip, Obj(Words{"TWINSWEEP", name, subject}).get());
  return TCL_ERROR;
}

int dispatch(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[]) {
  auto* data = static_cast<CommandData*>(cd);
  Words args;
  for (int i = 1; i < objc; ++i) args.emplace_back(objv[i]);
  try {
    data->handler(args);
  } catch (const store::OperationStopped&) {
    // The window was closed: the operation ended at a commit point, which
    // is no failure to show.
    return TCL_OK;
  } catch (const Failure& e) {
    return fail(ip, data->name, e.subject, e.what());
  } catch (const std::exception& e) {
    return fail(ip, data->name, "", store::failure_reason(e));
  } catch (...) {
    std::fprintf(stderr, "twinsweep: %s: an exception of unknown type\n", data->name.c_str());
    return fail(ip, data->name, "", store::kUnknownErrorText);
  }
  return TCL_OK;
}

void free_command(ClientData cd) { delete static_cast<CommandData*>(cd); }
}  // namespace

void create_command(const std::string& name, Handler handler) {
  auto* data = new CommandData{name, std::move(handler)};
  // Registering a name again makes Tcl delete the old command, which frees the old handler through
  // free_command.
  Tcl_CreateObjCommand(interp(), name.c_str(), dispatch, data, free_command);
}

void bind(const std::string& widget, const std::string& event, const std::string& command_name, bool pass_widget) {
  // Tk puts the widget's path in place of %W when the event fires. A second binding of the same
  // event replaces the first.
  call({"bind", widget, event, pass_widget ? command_name + " %W" : command_name});
}

namespace {
void run_timer(ClientData cd) {
  std::unique_ptr<std::function<void()>> fn(static_cast<std::function<void()>*>(cd));
  try {
    (*fn)();
  } catch (const std::exception& e) {
    // No handler command is running, so there is no one to return an error to.
    std::fprintf(stderr, "twinsweep: timer: %s\n", e.what());
  } catch (const store::OperationStopped&) {
    // The window was closed; the event loop ends next.
  }
}
}  // namespace

void after(int ms, std::function<void()> fn) {
  // Tcl carries only a pointer, so fn moves to the heap until run_timer frees it. The timer
  // belongs to the thread, not the interpreter, and shutdown does not cancel it.
  Tcl_CreateTimerHandler(ms, run_timer, new std::function<void()>(std::move(fn)));
}

// Handlers can run inside this call, so state read before it may have changed afterwards.
void update() { call({"update"}); }

void process_pending_events() {
  // Under X11, Tk's event source reads what the display has sent when it
  // flushes the drawing, so servicing the sources is enough. On other
  // systems the window's input arrives only through the notifier's wait.
  static const bool x11 = calls({"tk", "windowingsystem"}) == "x11";
  if (x11) {
    // Each pass flushes what the redraws before it drew; the last one finds
    // nothing left to do.
    const int mode = Tcl_SetServiceMode(TCL_SERVICE_ALL);
    while (Tcl_ServiceAll() != 0) {
    }
    Tcl_SetServiceMode(mode);
    return;
  }
  while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT) != 0) {
  }
}

void update_idletasks() { call({"update", "idletasks"}); }

void main_loop(const std::function<bool()>& stop) {
  while (Tk_GetNumMainWindows() > 0 && !(stop && stop())) Tcl_DoOneEvent(0);
}

// With no name given, Tk makes up a new one on each call, so loading a file twice gives two
// images.
std::string photo_load(const std::string& file) { return calls({"image", "create", "photo", "-file", file}); }

static Dialogs make_default_dialogs() {
  Dialogs d;
  d.warning = [](const std::string& title, const std::string& message) {
    call({"tk_messageBox", "-parent", ".", "-icon", "warning", "-type", "ok", "-title", title, "-message", message});
  };
  d.info = [](const std::string& title, const std::string& message) {
    call({"tk_messageBox", "-parent", ".", "-icon", "info", "-type", "ok", "-title", title, "-message", message});
  };
  d.yesno = [](const std::string& title, const std::string& message) {
    return calls({"tk_messageBox", "-parent", ".", "-icon", "question", "-type", "yesno", "-title", title, "-message",
                  message}) == "yes";
  };
  d.choose_directory = [](const Words& options) {
    Words words{"tk_chooseDirectory"};
    words.insert(words.end(), options.begin(), options.end());
    return calls(words);
  };
  return d;
}

Dialogs& dialogs() {
  // The show and ask functions look here on each call, so a replaced entry takes effect at once.
  static Dialogs d = make_default_dialogs();
  return d;
}

void showwarning(const std::string& title, const std::string& message) { dialogs().warning(title, message); }
void showinfo(const std::string& title, const std::string& message) { dialogs().info(title, message); }
bool askyesno(const std::string& title, const std::string& message) { return dialogs().yesno(title, message); }
std::string askdirectory(const Words& options) { return dialogs().choose_directory(options); }

void configure(const std::string& widget, const Words& options) {
  Words w{widget, "configure"};
  w.insert(w.end(), options.begin(), options.end());
  call(w);
}

std::string cget(const std::string& widget, const std::string& option) { return calls({widget, "cget", option}); }

void place(const std::string& widget, int x, int y) { call({"place", widget, "-x", x, "-y", y, "-anchor", "nw"}); }

void set_state(const std::string& button, const std::string& state) { call({button, "configure", "-state", state}); }

void text_replace(const std::string& text_widget, const std::string& value, bool keep_disabled) {
  // A disabled text widget ignores insert and delete from code as well, so it has to be enabled
  // first.
  call({text_widget, "configure", "-state", "normal"});
  call({text_widget, "delete", "1.0", "end"});
  call({text_widget, "insert", "insert", value});
  if (keep_disabled) call({text_widget, "configure", "-state", "disabled"});
}

// Tk ends the text with a newline of its own; stopping one character early leaves it out.
std::string text_get(const std::string& text_widget) { return calls({text_widget, "get", "1.0", "end - 1 chars"}); }

std::string display_line(const std::string& value) {
  const std::string escaped = platform::is_valid_utf8(value) ? std::string() : platform::escape_invalid_utf8(value);
  const std::string& text = escaped.empty() ? value : escaped;
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
      continue;
    }
    // Control Pictures: U+2400 + code for C0, U+2421 for DEL; a newline
    // shows as U+2424 (symbol for newline).
    unsigned code = c == '\n' ? 0x2424 : c == 0x7f ? 0x2421 : 0x2400 + c;
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
  return out;
}

void tree_clear(const std::string& tv) {
  Obj children = call({tv, "children", ""});
  if (!children.elements().empty()) call({tv, "delete", children});
  // Keys sort by tree, then item, and "" sorts before other ids, so this finds the tree's first
  // saved row and the rest follow it directly.
  auto first = g_exact_rows.lower_bound({tv, ""});
  auto last = first;
  while (last != g_exact_rows.end() && last->first.first == tv) ++last;
  // tree_insert saves only rows that need it, so an old entry would otherwise answer for a new row
  // with the same id.
  g_exact_rows.erase(first, last);
}

std::string tree_insert(const std::string& tv, const std::vector<std::string>& values, const std::string& id) {
  Words vals;
  vals.reserve(values.size());
  bool marked = false;
  for (auto& v : values) {
    std::string shown = display_line(v);
    // One altered value is enough to save the whole row: {"a\nb", "5"} is kept with both values.
    marked = marked || shown != v;
    vals.emplace_back(shown);
  }
  Words w{tv, "insert", "", "end"};
  if (!id.empty()) {
    w.emplace_back("-id");
    w.emplace_back(id);
  }
  w.emplace_back("-values");
  // The values travel as one nested list, so spaces or braces in them do not split a column.
  w.emplace_back(Obj(vals));
  std::string item = calls(w);
  // Keyed by the id the tree returned, which also covers ids it chose itself.
  if (marked) g_exact_rows[{tv, item}] = values;
  return item;
}

static std::vector<std::string> strings(const Obj& list) {
  std::vector<std::string> out;
  for (auto& e : list.elements()) out.push_back(e.str());
  return out;
}

std::vector<std::string> tree_children(const std::string& tv) { return strings(call({tv, "children", ""})); }
std::vector<std::string> tree_values(const std::string& tv, const std::string& item) {
  // The widget is asked even when an exact row exists, so an unknown item throws.
  std::vector<std::string> shown = strings(call({tv, "item", item, "-values"}));
  auto exact = g_exact_rows.find({tv, item});
  return exact != g_exact_rows.end() ? exact->second : shown;
}
std::vector<std::string> tree_selection(const std::string& tv) { return strings(call({tv, "selection"})); }

void tree_selection_set(const std::string& tv, const std::vector<std::string>& items) {
  Words w;
  for (auto& i : items) w.emplace_back(i);
  call({tv, "selection", "set", Obj(w)});
}
void tree_selection_remove(const std::string& tv, const std::string& item) {
  call({tv, "selection", "remove", Obj(Words{item})});
}
}  // namespace tk
