// The run counter: HTTPS GETs on threads of their own, whose answers are read
// and thrown away. A fetch thread touches neither Tcl nor the database; the
// first-run marker is written by the window's thread when it polls.
#include "counter/counter.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/https_get.h"
#include "store/db.h"
#include "store/store.h"
#include "store/writer_guard.h"

namespace counter {

namespace {

// What the fetch threads share with the rest of the program. Never freed: a
// fetch left behind at the program's end may still touch it while the
// process winds down.
struct Threads {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
  // Raised by each shutdown; a fetch started under an older value gives up.
  std::atomic<unsigned> generation{0};
};
Threads& threads() {
  static Threads* t = new Threads;
  return *t;
}

bool fetch(const std::string& url) {
  const unsigned started = threads().generation.load();
  // Nobody waits for the answer, but a dead network must not keep a thread
  // for long either.
  return platform::https_get(url, {std::chrono::milliseconds(5000), std::chrono::milliseconds(15000)},
                             [started] { return threads().generation.load() != started; });
}

enum Outcome : int { running, succeeded, failed };
using Result = std::shared_ptr<std::atomic<int>>;

std::function<void()>& watcher() {
  static std::function<void()> w;
  return w;
}

// Starts one fetch of a configured address; its outcome lands in the result.
Result start(const std::string& url) {
  Result result = std::make_shared<std::atomic<int>>(running);
  {
    std::lock_guard<std::mutex> lock(threads().mutex);
    ++threads().running;
  }
  std::thread([url, result] {
    const bool done = open_page(url) == "Done";
    result->store(done ? succeeded : failed);
    Threads& t = threads();
    std::lock_guard<std::mutex> lock(t.mutex);
    --t.running;
    t.ended.notify_all();
  }).detach();
  if (watcher()) watcher()();
  return result;
}

// The first-run fetch on its way or finished but not yet taken (window's
// thread only).
Result first_run;

}  // namespace

bool is_configured(const std::string& counter_url) {
  if (counter_url.empty()) return false;
  std::optional<std::string> parsed = platform::url_host(counter_url);
  if (!parsed) return false;
  std::string host = std::move(*parsed);
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char ch) { return std::tolower(ch); });
  if (!host.empty() && host.back() == '.') host.pop_back();
  const std::string reserved = "invalid";
  if (host.empty() || host == reserved) return false;
  return !(host.size() > reserved.size() &&
           host.compare(host.size() - reserved.size(), reserved.size(), reserved) == 0 &&
           host[host.size() - reserved.size() - 1] == '.');
}

std::string open_page(const std::string& counter_url) {
  try {
    if (!is_configured(counter_url)) return "Failed";
    return fetch(counter_url) ? "Done" : "Failed";
  } catch (...) {
    return "Failed";
  }
}

void start_run_fetch() {
  if (store::state.dev_mode == 1 || !is_configured(store::state.counter_url_run)) return;
  start(store::state.counter_url_run);
}

void start_first_run_fetch(store::Db& db) {
  if (store::state.dev_mode == 1 || !is_configured(store::state.counter_url_db_initial)) return;
  // Only the marker row's presence counts, not its value. Until one fetch
  // succeeds, every load tries again; one still on its way is not doubled.
  store::Row row = db.query_one(" select str_value from sys_config where item = 'DB_Initialed_Counter' ; ");
  if (!row.empty()) return;
  if (first_run && first_run->load() == running) return;
  first_run = start(store::state.counter_url_db_initial);
}

bool poll(store::Db& db) {
  if (!first_run) return fetch_running();
  const int outcome = first_run->load();
  if (outcome == running) return true;
  if (outcome == failed) {
    first_run.reset();
    return fetch_running();
  }
  // Inside another operation's transaction the marker would be committed
  // with half of that operation's work: it waits for the operation's end.
  if (db.in_transaction() || !store::WriterGuard::holder().empty()) return true;
  first_run.reset();
  try {
    store::Row row = db.query_one(" select str_value from sys_config where item = 'DB_Initialed_Counter' ; ");
    if (row.empty()) {
      db.execute("insert into sys_config (item, int_value) values ('DB_Initialed_Counter', '1');");
      db.commit();
    }
  } catch (const std::exception& e) {
    // The next settings load fetches again; nothing else depends on it.
    std::fprintf(stderr, "twinsweep: first-run marker: %s\n", e.what());
  }
  return fetch_running();
}

void set_watcher(std::function<void()> on_start) { watcher() = std::move(on_start); }

bool fetch_running() {
  std::lock_guard<std::mutex> lock(threads().mutex);
  return threads().running > 0;
}

bool wait_for_fetches(std::chrono::milliseconds limit) {
  Threads& t = threads();
  std::unique_lock<std::mutex> lock(t.mutex);
  return t.ended.wait_for(lock, limit, [&t] { return t.running == 0; });
}

void shut_down(std::chrono::milliseconds limit) {
  ++threads().generation;
  wait_for_fetches(limit);
  first_run.reset();
}

}  // namespace counter
