// The run counter: HTTPS GETs whose answers are read and thrown away. They
// run on threads of their own, so nothing waits on the network; the window's
// thread takes their outcome and writes the one thing that depends on it, the
// first-run marker.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace store {
class Db;
}  // namespace store

namespace counter {

// Whether an address names a server the program may contact: it parses as a
// URL and its host is not under the reserved ".invalid" domain (which can
// never resolve). Nothing is ever sent, not even a DNS query, to an address
// that is not configured.
bool is_configured(const std::string& counter_url);

// HTTPS GET of counter_url with certificate and host verification; the body
// is read and discarded. "Done" or "Failed" ("Failed" at once for an address
// that is not configured); never throws. Blocks: the program calls it only
// on a fetch thread.
std::string open_page(const std::string& counter_url);

// The fetch at every start (counter_url_run), in the background; nothing
// depends on its outcome. No fetch when dev_mode is 1 or the address is not
// configured.
void start_run_fetch();

// While the database has no first-run marker (and dev_mode is not 1), starts
// the first-run fetch (counter_url_db_initial) in the background, unless one
// is still on its way.
void start_first_run_fetch(store::Db& db);

// Window's thread: when the first-run fetch has succeeded, writes the marker
// (unless it is there by now) and commits. A result that arrives while a
// transaction is open or a writing operation runs waits for the next call.
// True while something is still to come, so the caller polls again.
bool poll(store::Db& db);

// Called on the window's thread whenever a fetch starts, so that the window
// polls for its outcome (the window installs a timer here).
void set_watcher(std::function<void()> on_start);

// Any fetch thread still running.
bool fetch_running();

// Waits at most `limit` for every fetch thread to end; true when they have.
bool wait_for_fetches(std::chrono::milliseconds limit);

// At the program's end: tells every running fetch to give up (curl stops at
// its next progress call, within about a second) and waits at most `limit`
// for them; a fetch stuck beyond that is left behind with its thread.
void shut_down(std::chrono::milliseconds limit = std::chrono::milliseconds(1500));

}  // namespace counter
