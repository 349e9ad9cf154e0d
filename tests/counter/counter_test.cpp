// The run counter against HTTPS servers on 127.0.0.1 started by the test.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>

#include "counter/counter.h"
#include "store/store.h"
#include "tests/counter/local_servers.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace local_servers;

class Counter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tmp = new TempDir;
    const std::string d = tmp->path();
    good_cert = make_cert(d, "good", "IP:127.0.0.1,DNS:localhost");
    other_cert = make_cert(d, "other", "IP:127.0.0.1,DNS:localhost");
    make_cert(d, "wronghost", "DNS:elsewhere.invalid");
    write_answer(d + "/ok.txt", "200 OK", "counted\n");
    write_answer(d + "/empty.txt", "200 OK", "");
    write_answer(d + "/missing.txt", "404 Not Found", "no such page\n");
    write_answer(d + "/broken.txt", "500 Internal Server Error", "oops\n");
    good = new HttpsServer(d, "good");
    wronghost = new HttpsServer(d, "wronghost");
  }
  static void TearDownTestSuite() {
    delete good;
    delete wronghost;
    delete tmp;
  }

  static TempDir* tmp;
  static std::string good_cert, other_cert;
  static HttpsServer* good;
  static HttpsServer* wronghost;
};

TempDir* Counter::tmp;
std::string Counter::good_cert, Counter::other_cert;
HttpsServer* Counter::good;
HttpsServer* Counter::wronghost;

TEST_F(Counter, TrustedServerWithAnyBodyIsDone) {
  ScopedEnv ca("SSL_CERT_FILE", good_cert);
  EXPECT_EQ(counter::open_page(good->url("127.0.0.1", "ok.txt")), "Done");
  EXPECT_EQ(counter::open_page(good->url("localhost", "ok.txt")), "Done");
  EXPECT_EQ(counter::open_page(good->url("127.0.0.1", "empty.txt")), "Done");
}

TEST_F(Counter, ErrorStatusIsFailed) {
  ScopedEnv ca("SSL_CERT_FILE", good_cert);
  EXPECT_EQ(counter::open_page(good->url("127.0.0.1", "missing.txt")), "Failed");
  EXPECT_EQ(counter::open_page(good->url("127.0.0.1", "broken.txt")), "Failed");
}

TEST_F(Counter, CertificateThatDoesNotVerifyIsFailed) {
  const std::string wrong_host_cert = tmp->path() + "/wronghost.pem";
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, good->url("127.0.0.1", "ok.txt")},          // the system's authorities do not know it
      {other_cert, good->url("127.0.0.1", "ok.txt")},            // another authority
      {wrong_host_cert, wronghost->url("127.0.0.1", "ok.txt")},  // trusted, but for another host name
  };
  for (const auto& [ca_file, url] : cases) {
    SCOPED_TRACE(url + " trusting " + ca_file.value_or("the system"));
    ScopedEnv ca("SSL_CERT_FILE", ca_file);
    EXPECT_EQ(counter::open_page(url), "Failed");
  }
}

TEST_F(Counter, OnlyHttpsAndNoServerIsFailed) {
  CountingListener plain;
  EXPECT_EQ(counter::open_page(plain.url("http")), "Failed");  // a plain-HTTP page is not fetched
  EXPECT_EQ(plain.connections(), 0);
  EXPECT_EQ(counter::open_page(plain.url("https")), "Failed");  // no TLS behind it
  EXPECT_EQ(plain.connections(), 1);
  EXPECT_EQ(counter::open_page("https://127.0.0.1:" + std::to_string(free_port()) + "/"), "Failed");
  EXPECT_EQ(counter::open_page("not an address"), "Failed");
  EXPECT_EQ(counter::open_page(""), "Failed");
}

// A proxy named in the environment sees every request curl would make, also
// for a name it cannot resolve; an unconfigured address reaches nobody and
// starts no thread.
TEST(CounterAddress, UnconfiguredAddressIsNeverContacted) {
  CountingListener proxy;
  ScopedEnv no1("no_proxy", std::nullopt), no2("NO_PROXY", std::nullopt);
  std::string proxy_address = proxy.url("http");
  proxy_address.resize(proxy_address.rfind('/'));  // scheme, host and port
  ScopedEnv via("https_proxy", proxy_address);
  const std::string saved = store::state.counter_url_run;
  const int saved_dev = store::state.dev_mode;
  store::state.dev_mode = 0;

  store::state.counter_url_run = "https://counter.twinsweep.invalid/run";
  counter::start_run_fetch();
  EXPECT_FALSE(counter::fetch_running());
  EXPECT_EQ(counter::open_page(store::state.counter_url_run), "Failed");
  EXPECT_EQ(proxy.connections(), 0);

  // The same path with a configured name does go out (through the proxy).
  store::state.counter_url_run = "https://counter.example.org/run";
  counter::start_run_fetch();
  EXPECT_TRUE(counter::wait_for_fetches(std::chrono::seconds(20)));
  EXPECT_EQ(proxy.connections(), 1);

  store::state.counter_url_run = saved;
  store::state.dev_mode = saved_dev;
}

}  // namespace
