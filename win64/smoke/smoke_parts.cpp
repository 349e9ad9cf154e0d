// One call into each library: libcrypto's SHA-512, SQLite, Tcl/Tk.
#include "smoke_parts.h"

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include <openssl/evp.h>
#include <sqlite3.h>
#include <tcl.h>
#include <tk.h>

namespace smoke {
namespace {

// Exercises libcrypto, SQLite and Tcl/Tk separately, each function creating and releasing its own
// library objects, so they can be called in any order. Results leave as std::string copies that
// outlive the library objects they came from. Failures that are detected are thrown as
// std::runtime_error.
std::wstring widen(const std::string& utf8) {
  // The first call only measures: it returns the number of UTF-16 units, without a terminator
  // because the length is explicit. Invalid UTF-8 gives 0, hence an empty result.
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

struct HandleCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};

}  // namespace

std::string sha512_file(const std::string& path) {
  std::unique_ptr<void, HandleCloser> file(CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    // INVALID_HANDLE_VALUE is not null, so without this release the unique_ptr would pass it to
    // CloseHandle during the throw.
    file.release();
    throw std::runtime_error("cannot open " + path);
  }
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || !EVP_DigestInit_ex(ctx.get(), EVP_sha512(), nullptr)) throw std::runtime_error("EVP init");
  std::vector<unsigned char> buf(1 << 20);
  DWORD got = 0;
  while (ReadFile(file.get(), buf.data(), DWORD(buf.size()), &got, nullptr) && got > 0)
    EVP_DigestUpdate(ctx.get(), buf.data(), got);
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  EVP_DigestFinal_ex(ctx.get(), md, &len);
  static const char hex[] = "0123456789abcdef";
  std::string out;
  // High half first, then low: byte 0xaf gives hex[10] and hex[15], "af". The 64 bytes of SHA-512
  // become 128 characters.
  for (unsigned i = 0; i < len; ++i) {
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

std::string sqlite_version() { return sqlite3_libversion(); }

std::string sqlite_round_trip(const std::string& text) {
  sqlite3* raw = nullptr;
  if (sqlite3_open(":memory:", &raw) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
  // Declared before the statements are made and closed on return, after both are finalized;
  // sqlite3_close refuses a connection that still has open statements.
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
  sqlite3_exec(db.get(), "CREATE TABLE t(v TEXT)", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db.get(), "INSERT INTO t VALUES(?)", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
  sqlite3_step(st);
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db.get(), "SELECT v FROM t", -1, &st, nullptr);
  std::string out;
  // The column's text belongs to the statement, so it is copied before sqlite3_finalize. Without a
  // row the result stays empty.
  if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return out;
}

WindowFacts show_window(const char* argv0, int show_seconds) {
  // Comes before the interpreter is created, because Tcl uses the executable's path when it looks
  // for its library.
  Tcl_FindExecutable(argv0);
  Tcl_Interp* interp = Tcl_CreateInterp();
  if (Tcl_Init(interp) != TCL_OK || Tk_Init(interp) != TCL_OK)
    throw std::runtime_error(std::string("Tcl/Tk init: ") + Tcl_GetStringResult(interp));
  // A fixed script: the smoke test has no outside data to put into it.
  const char* script = R"tcl(
    wm geometry . 640x360+0+0
    wm title . "TwinSweep win64 smoke"
    font create smoke_song -family 宋体 -size 14
    ttk::notebook .nb
    foreach {page text} {a 查找重复文件 b 删除或归档多余的副本} {
      ttk::frame .nb.$page
      ttk::label .nb.$page.l -text "$text：宋体 汉字显示测试" -font smoke_song
      pack .nb.$page.l -padx 20 -pady 20
      .nb add .nb.$page -text $text
    }
    pack .nb -fill both -expand 1
    update
    list [tk windowingsystem] [ttk::style theme use] [font actual smoke_song -family] [info library]
  )tcl";
  if (Tcl_Eval(interp, script) != TCL_OK)
    throw std::runtime_error(std::string("window: ") + Tcl_GetStringResult(interp));
  int n = 0;
  Tcl_Obj** words = nullptr;
  Tcl_ListObjGetElements(interp, Tcl_GetObjResult(interp), &n, &words);
  // The words belong to the result list, which the next Tcl_Eval replaces, so they are copied
  // here; their order matches the fields of WindowFacts.
  WindowFacts facts{Tcl_GetString(words[0]), Tcl_GetString(words[1]), Tcl_GetString(words[2]), Tcl_GetString(words[3])};
  if (show_seconds > 0) {
    // Tcl's after counts in milliseconds: 3 seconds become 3000. vwait runs the event loop
    // meanwhile, so the window keeps repainting.
    Tcl_SetVar2Ex(interp, "ms", nullptr, Tcl_NewIntObj(show_seconds * 1000), 0);
    Tcl_Eval(interp, "after $ms {set ::done 1}; vwait ::done");
  }
  Tcl_Eval(interp, "destroy .");
  Tcl_DeleteInterp(interp);
  return facts;
}

}  // namespace smoke
