// Tcl/Tk C API layer: objects, calls, variables, commands, dialogs.
#include "tk/tk.h"

#include <tcl.h>
#include <tk.h>

#include <cstdio>
#include <memory>

namespace tk {

// Wraps one Tcl interpreter, held here and shared by the functions below. init() must run first;
// until then interp() throws, and so do the widget helpers that reach it through call(). Arguments
// travel as Obj, which owns one reference to a Tcl object, and Tcl errors come back as TkError. In
// the other direction, create_command() registers a C++ handler that dispatch() runs when Tcl
// invokes the command.
static Tcl_Interp* g_interp = nullptr;

// A new Tcl object starts with a reference count of zero, so the constructor claims it at once;
// the destructor gives that one reference back.
Obj::Obj() : obj_(Tcl_NewObj()) { Tcl_IncrRefCount(obj_); }
Obj::Obj(const char* s) : obj_(Tcl_NewStringObj(s, -1)) { Tcl_IncrRefCount(obj_); }
Obj::Obj(const std::string& s) : obj_(Tcl_NewStringObj(s.data(), static_cast<int>(s.size()))) { Tcl_IncrRefCount(obj_); }
Obj::Obj(int v) : obj_(Tcl_NewIntObj(v)) { Tcl_IncrRefCount(obj_); }
Obj::Obj(long v) : obj_(Tcl_NewWideIntObj(v)) { Tcl_IncrRefCount(obj_); }
Obj::Obj(long long v) : obj_(Tcl_NewWideIntObj(v)) { Tcl_IncrRefCount(obj_); }
Obj::Obj(double v) : obj_(Tcl_NewDoubleObj(v)) { Tcl_IncrRefCount(obj_); }
// The new list takes its own references to the elements, so the source vector may be destroyed
// afterwards.
Obj::Obj(const std::vector<Obj>& list) {
  std::vector<Tcl_Obj*> items;
  items.reserve(list.size());
  for (auto& o : list) items.push_back(o.get());
  obj_ = Tcl_NewListObj(static_cast<int>(items.size()), items.data());
  Tcl_IncrRefCount(obj_);
}
Obj::Obj(Tcl_Obj* o) : obj_(o ? o : Tcl_NewObj()) { Tcl_IncrRefCount(obj_); }
Obj::Obj(const Obj& o) : obj_(o.obj_) { Tcl_IncrRefCount(obj_); }
// The reference moves without touching the count. The source is left null, which only the
// destructor, assignment and a further move accept; reading its value needs a real object.
Obj::Obj(Obj&& o) noexcept : obj_(o.obj_) { o.obj_ = nullptr; }
// The by-value parameter leaves with the old object after the swap, and its destructor drops that
// reference. Self-assignment therefore keeps the count balanced.
Obj& Obj::operator=(Obj o) noexcept {
  std::swap(obj_, o.obj_);
  return *this;
}
Obj::~Obj() {
  if (obj_) Tcl_DecrRefCount(obj_);
}

std::string Obj::str() const {
  int len = 0;
  const char* p = Tcl_GetStringFromObj(obj_, &len);
  return std::string(p, len);
}

long long Obj::integer() const {
  Tcl_WideInt v = 0;
  if (Tcl_GetWideIntFromObj(g_interp, obj_, &v) != TCL_OK) throw TkError("not an integer: " + str());
  return v;
}

// The items array belongs to the list object, so each element is wrapped in an Obj with its own
// reference and outlives the list.
std::vector<Obj> Obj::elements() const {
  int n = 0;
  Tcl_Obj** items = nullptr;
  if (Tcl_ListObjGetElements(g_interp, obj_, &n, &items) != TCL_OK) throw TkError("not a list: " + str());
  std::vector<Obj> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.emplace_back(items[i]);
  return out;
}

void init(const char* argv0) {
  if (g_interp) return;
  Tcl_FindExecutable(argv0);
  g_interp = Tcl_CreateInterp();
  // Tk names the application and its window class after argv0's last part.
  Tcl_SetVar2(g_interp, "argv0", nullptr, argv0, TCL_GLOBAL_ONLY);
  // Tcl_Init loads the script library that Tk's own start-up scripts use, so it has to succeed
  // before Tk_Init.
  if (Tcl_Init(g_interp) != TCL_OK) throw TkError(std::string("Tcl_Init: ") + Tcl_GetStringResult(g_interp));
  if (Tk_Init(g_interp) != TCL_OK) throw TkError(std::string("Tk_Init: ") + Tcl_GetStringResult(g_interp));
}

bool initialised() { return g_interp != nullptr; }

void shutdown() {
  if (!g_interp) return;
  Tcl_Interp* ip = g_interp;
  // Cleared before the deletion, because deleting the interpreter runs callbacks; during those,
  // initialised() is already false and interp() throws.
  g_interp = nullptr;
  Tcl_DeleteInterp(ip);
}

Tcl_Interp* interp() {
  if (!g_interp) throw TkError("Tk is not started");
  return g_interp;
}

// The words go to Tcl without being parsed, so spaces, brackets or dollar signs in a value stay
// literal. The caller's Words keep the objects referenced while the command runs.
Obj call(const Words& words) {
  Tcl_Interp* ip = interp();
  std::vector<Tcl_Obj*> objv;
  objv.reserve(words.size());
  for (auto& w : words) objv.push_back(w.get());
  int rc = Tcl_EvalObjv(ip, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  // Holding a reference here keeps the result alive through the reset below and through later
  // commands.
  Obj result(Tcl_GetObjResult(ip));
  if (rc != TCL_OK) {
    std::string cmd;
    // Three words are enough to identify the command and keep long values out of the message: a
    // failed bind reads "[bind .w <Button-1>]".
    for (size_t i = 0; i < words.size() && i < 3; ++i) cmd += (i ? " " : "") + words[i].str();
    throw TkError(result.str() + " [" + cmd + "]");
  }
  Tcl_ResetResult(ip);
  return result;
}

void set_var(const std::string& name, const Obj& value) {
  if (!Tcl_SetVar2Ex(interp(), name.c_str(), nullptr, value.get(), TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG))
    throw TkError(Tcl_GetStringResult(interp()));
}

// An unset variable reads as an empty string, the same as one that was set to "".
std::string get_var(const std::string& name) {
  Tcl_Obj* o = Tcl_GetVar2Ex(interp(), name.c_str(), nullptr, TCL_GLOBAL_ONLY);
  return o ? Obj(o).str() : std::string();
}

namespace {
// Allocated per command and owned by Tcl, which calls free_command when the command is deleted,
// replaced or lost with its interpreter.
struct CommandData {
  std::string name;
  Handler handler;
};

// Starts at 1 because objv[0] is the command's own name. Exceptions must end here: they cannot be
// thrown through Tcl's C stack frames.
int dispatch(ClientData cd, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
  auto* data = static_cast<CommandData*>(cd);
  Words args;
  for (int i = 1; i < objc; ++i) args.emplace_back(objv[i]);
  try {
    data->handler(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "twinsweep: %s: %s\n", data->name.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "twinsweep: %s: unknown error\n", data->name.c_str());
  }
  return TCL_OK;
}

void free_command(ClientData cd) { delete static_cast<CommandData*>(cd); }
}  // namespace

void create_command(const std::string& name, Handler handler) {
  auto* data = new CommandData{name, std::move(handler)};
  Tcl_CreateObjCommand(interp(), name.c_str(), dispatch, data, free_command);
}

// The script is parsed by Tcl when the event fires. With pass_widget, Tk replaces %W by the
// widget's path, which reaches the handler as args[0].
void bind(const std::string& widget, const std::string& event, const std::string& command_name, bool pass_widget) {
  call({"bind", widget, event, pass_widget ? command_name + " %W" : command_name});
}

// Processes all pending events, so other handlers can run before this returns; callers must not be
// halfway through changing shared state.
void update() { call({"update"}); }

// Runs only idle work such as layout and redrawing, without taking user input.
void update_idletasks() { call({"update", "idletasks"}); }

void main_loop() { Tk_MainLoop(); }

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
    return calls({"tk_messageBox", "-parent", ".", "-icon", "question", "-type", "yesno", "-title", title, "-message", message}) == "yes";
  };
  // Cancelling the dialog yields an empty string.
  d.choose_directory = []() { return calls({"tk_chooseDirectory"}); };
  return d;
}

// Returns the one shared set by reference, so a caller can replace its functions and the show and
// ask helpers below use the replacements.
Dialogs& dialogs() {
  static Dialogs d = make_default_dialogs();
  return d;
}

void showwarning(const std::string& title, const std::string& message) { dialogs().warning(title, message); }
void showinfo(const std::string& title, const std::string& message) { dialogs().info(title, message); }
bool askyesno(const std::string& title, const std::string& message) { return dialogs().yesno(title, message); }
std::string askdirectory() { return dialogs().choose_directory(); }

void configure(const std::string& widget, const Words& options) {
  Words w{widget, "configure"};
  w.insert(w.end(), options.begin(), options.end());
  call(w);
}

std::string cget(const std::string& widget, const std::string& option) { return calls({widget, "cget", option}); }

void place(const std::string& widget, int x, int y) { call({"place", widget, "-x", x, "-y", y, "-anchor", "nw"}); }

void set_state(const std::string& button, const std::string& state) { call({button, "configure", "-state", state}); }

void text_replace(const std::string& text_widget, const std::string& value, bool keep_disabled) {
  // A disabled text widget ignores insert and delete even from code, so it must be made normal
  // first.
  call({text_widget, "configure", "-state", "normal"});
  call({text_widget, "delete", "1.0", "end"});
  call({text_widget, "insert", "insert", value});
  if (keep_disabled) call({text_widget, "configure", "-state", "disabled"});
}

// Tk keeps a newline after the last character; "end - 1 chars" leaves it out, so "abc" comes back
// as "abc".
std::string text_get(const std::string& text_widget) { return calls({text_widget, "get", "1.0", "end - 1 chars"}); }

// Only top-level items are listed, since deleting an item also deletes its descendants.
void tree_clear(const std::string& tv) {
  Obj children = call({tv, "children", ""});
  if (!children.elements().empty()) call({tv, "delete", children});
}

// Without an id Tk generates one, and the id is returned either way. An id already in the tree
// raises TkError. The values form one list, so a value with spaces stays in its cell.
std::string tree_insert(const std::string& tv, const std::vector<std::string>& values, const std::string& id) {
  Words vals;
  vals.reserve(values.size());
  for (auto& v : values) vals.emplace_back(v);
  Words w{tv, "insert", "", "end"};
  if (!id.empty()) {
    w.emplace_back("-id");
    w.emplace_back(id);
  }
  w.emplace_back("-values");
  w.emplace_back(Obj(vals));
  return calls(w);
}

static std::vector<std::string> strings(const Obj& list) {
  std::vector<std::string> out;
  for (auto& e : list.elements()) out.push_back(e.str());
  return out;
}

std::vector<std::string> tree_children(const std::string& tv) { return strings(call({tv, "children", ""})); }
std::vector<std::string> tree_values(const std::string& tv, const std::string& item) { return strings(call({tv, "item", item, "-values"})); }
std::vector<std::string> tree_selection(const std::string& tv) { return strings(call({tv, "selection"})); }

// Replaces the whole selection; an empty vector clears it. The ids are passed as one list word.
void tree_selection_set(const std::string& tv, const std::vector<std::string>& items) {
  Words w;
  for (auto& i : items) w.emplace_back(i);
  call({tv, "selection", "set", Obj(w)});
}
void tree_selection_remove(const std::string& tv, const std::string& item) { call({tv, "selection", "remove", Obj(Words{item})}); }
bool tree_exists(const std::string& tv, const std::string& item) { return calls({tv, "exists", item}) == "1"; }

}  // namespace tk
