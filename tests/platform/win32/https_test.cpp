// HTTPS GET on WinHTTP: only https addresses, and a server that never
// answers is left when the caller gives up or the time is over.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/https_get.h"

namespace {

using namespace std::chrono;

// A listening socket on 127.0.0.1 that accepts connections (the system
// does, with its backlog) and never says a word.
class SilentServer {
 public:
  SilentServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    sock_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(sock_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(sock_, 8);
    int len = sizeof addr;
    getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() {
    closesocket(sock_);
    WSACleanup();
  }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/count"; }

 private:
  SOCKET sock_;
  int port_ = 0;
};

TEST(WinHttps, OnlyHttpsAddressesAreFetched) {
  const platform::HttpsTimeouts t{milliseconds(2000), milliseconds(3000)};
  int asked = 0;
  for (const char* url : {"http://127.0.0.1:1/", "ftp://example.invalid/", "not an address", ""}) {
    EXPECT_FALSE(platform::https_get(url, t, [&] { return ++asked, false; })) << url;
  }
  EXPECT_EQ(asked, 0);  // refused before any request
  EXPECT_EQ(platform::url_host("https://counter.example.invalid/run?x=1"), "counter.example.invalid");
  EXPECT_EQ(platform::url_host("https://Host.Example:8443/"), "Host.Example");
  EXPECT_FALSE(platform::url_host("no address"));
}

TEST(WinHttps, SilentServerIsLeftWhenTheCallerGivesUp) {
  SilentServer server;
  const auto t0 = steady_clock::now();
  std::atomic<int> asked{0};
  const bool ok = platform::https_get(server.url(), {milliseconds(5000), milliseconds(30000)},
                                      [&] { return ++asked, steady_clock::now() - t0 > milliseconds(500); });
  EXPECT_FALSE(ok);
  EXPECT_GE(asked.load(), 2);
  EXPECT_LT(steady_clock::now() - t0, seconds(3));
}

TEST(WinHttps, SilentServerIsLeftWhenTheTimeIsOver) {
  SilentServer server;
  const auto t0 = steady_clock::now();
  EXPECT_FALSE(platform::https_get(server.url(), {milliseconds(1000), milliseconds(1500)}, [] { return false; }));
  EXPECT_LT(steady_clock::now() - t0, seconds(5));
}

}  // namespace
