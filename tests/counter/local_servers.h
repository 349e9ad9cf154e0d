// Local servers on 127.0.0.1 for the run-counter tests: an HTTPS server run
// by the openssl command line with a certificate made for the test (Linux
// only: Windows trusts its own certificate store, not SSL_CERT_FILE), and a
// plain listener that counts connections and answers every one with a
// plain-text HTTP 200; and a scoped environment variable for SSL_CERT_FILE.
#pragma once

#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/environment.h"
#include "tests/support/local_socket.h"
#include "tests/support/scoped_env.h"

namespace local_servers {

// Requests of this test process go straight to the local servers, even on
// a machine that names a proxy in the environment.
inline void bypass_proxies() {
  platform::set_environment_variable("no_proxy", "*");
  platform::set_environment_variable("NO_PROXY", "*");
}

#ifndef _WIN32
}  // namespace local_servers
extern char** environ;
namespace local_servers {

// Runs a program (argument vector, no shell) in `dir` with its output
// thrown away; returns its pid.
inline pid_t spawn(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  return pid;
}

inline int run(const std::vector<std::string>& args, const std::string& dir) {
  pid_t pid = spawn(args, dir);
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// A self-signed certificate NAME.pem with key NAME.key in dir, valid for
// the subjectAltName entries given (e.g. "IP:127.0.0.1,DNS:localhost").
inline std::string make_cert(const std::string& dir, const std::string& name, const std::string& san) {
  int rc = run(
      {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
       name + ".key", "-out", name + ".pem", "-days", "2", "-subj", "/CN=" + name, "-addext", "subjectAltName=" + san},
      dir);
  if (rc != 0) throw std::runtime_error("openssl req failed");
  return dir + "/" + name + ".pem";
}

// A port on 127.0.0.1 that was free a moment ago.
inline int free_port() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    close(s);
    throw std::runtime_error("no free port");
  }
  close(s);
  return ntohs(a.sin_port);
}

inline bool accepts_connections(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// "openssl s_server -HTTP" serving the files of dir: each file holds a whole
// HTTP answer, so a test chooses the status. Its lifetime is bounded by
// timeout(1) even if the test dies; the destructor ends it.
class HttpsServer {
 public:
  HttpsServer(const std::string& dir, const std::string& cert_name) {
    bypass_proxies();
    for (int attempt = 0; attempt < 3 && pid_ < 0; ++attempt) {
      port_ = free_port();
      pid_t pid = spawn({"timeout", "120", "openssl", "s_server", "-quiet", "-HTTP", "-accept",
                         "127.0.0.1:" + std::to_string(port_), "-cert", cert_name + ".pem", "-key", cert_name + ".key"},
                        dir);
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < deadline) {
        if (accepts_connections(port_)) {
          pid_ = pid;
          break;
        }
        int st;
        if (waitpid(pid, &st, WNOHANG) == pid) break;  // it did not start (port taken): next port
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (pid_ < 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
    if (pid_ < 0) throw std::runtime_error("the HTTPS test server did not start");
  }
  ~HttpsServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  std::string url(const std::string& host, const std::string& file) const {
    return "https://" + host + ":" + std::to_string(port_) + "/" + file;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Writes a file that s_server -HTTP sends as the whole answer.
inline void write_answer(const std::string& path, const std::string& status, const std::string& body) {
  std::ofstream(path, std::ios::binary) << "HTTP/1.0 " << status << "\r\nContent-Type: text/plain\r\n\r\n" << body;
}

#endif  // not _WIN32

// A plain TCP listener on 127.0.0.1 that counts connections and answers each
// with a plain-text HTTP 200 (which a TLS client rejects at once).
class CountingListener {
 public:
  CountingListener() {
    bypass_proxies();
    fd_ = local_socket::listen_on_loopback(port_);
    thread_ = std::thread([this] { serve(); });
  }
  ~CountingListener() {
    stop_ = true;
    thread_.join();
    local_socket::close_socket(fd_);
  }
  CountingListener(const CountingListener&) = delete;
  CountingListener& operator=(const CountingListener&) = delete;

  int connections() const { return count_; }
  std::string url(const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + "/count";
  }

 private:
  void serve() {
    while (!stop_) {
      if (!local_socket::readable_within(fd_, 50)) continue;
      const local_socket::Socket c = local_socket::accept_one(fd_);
      if (c == local_socket::kNoSocket) continue;
      ++count_;
      if (local_socket::readable_within(c, 2000)) local_socket::read_some(c);
      const char answer[] = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nplain";
      local_socket::send_text(c, answer, sizeof answer - 1);
      local_socket::close_socket(c);
    }
  }

  local_socket::Socket fd_ = local_socket::kNoSocket;
  int port_ = 0;
  std::atomic<int> count_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace local_servers
