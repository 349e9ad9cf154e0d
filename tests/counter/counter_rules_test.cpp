// The run counter's rules that need no HTTPS server: which addresses are
// configured, and that the program's end never waits long for a fetch.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "counter/counter.h"
#include "store/store.h"
#include "tests/counter/local_servers.h"
#include "tests/support/local_socket.h"

namespace {

TEST(CounterAddress, EmptyOrReservedInvalidDomainIsNotConfigured) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://counter.twinsweep.invalid/run", false},
      {"https://INVALID/", false},
      {"https://a.b.Invalid./x", false},
      {"", false},
      {"not an address", false},
      {"https://counter.example.org/run", true},
      {"https://notinvalid/", true},           // a label ending in the word, not the domain
      {"https://invalid.example.org/", true},  // the word as a subdomain
      {"https://127.0.0.1:8443/first-run", true},
  };
  for (const auto& [url, configured] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(counter::is_configured(url), configured);
  }
}

// A server that takes the connection and never answers: the fetch hangs in
// the handshake until the HTTPS library's own timeout, but the program's end waits for
// it only briefly.
TEST(CounterThreads, ShutdownEndsAHangingFetchPromptly) {
  int port = 0;
  const local_socket::Socket listener = local_socket::listen_on_loopback(port);  // never accepts
  local_servers::bypass_proxies();
  const std::string saved = store::state.counter_url_run;
  const int saved_dev = store::state.dev_mode;
  store::state.dev_mode = 0;
  store::state.counter_url_run = "https://127.0.0.1:" + std::to_string(port) + "/run";

  const auto t0 = std::chrono::steady_clock::now();
  counter::start_run_fetch();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(200));  // starting does not wait
  EXPECT_FALSE(counter::wait_for_fetches(std::chrono::milliseconds(500)));           // it hangs
  const auto t1 = std::chrono::steady_clock::now();
  counter::shut_down();
  EXPECT_LT(std::chrono::steady_clock::now() - t1, std::chrono::milliseconds(1800));
  EXPECT_FALSE(counter::fetch_running());  // it gave up, it was not left behind

  store::state.counter_url_run = saved;
  store::state.dev_mode = saved_dev;
  local_socket::close_socket(listener);
}

}  // namespace
