// TCP on 127.0.0.1 for the tests' local listeners, the same calls on Linux
// (BSD sockets) and Windows (Winsock).
#pragma once

#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace local_socket {

#ifdef _WIN32
using Socket = SOCKET;
inline const Socket kNoSocket = INVALID_SOCKET;
inline void close_socket(Socket s) { closesocket(s); }
// Winsock works only after WSAStartup; once per process is enough.
inline void start_up() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("WSAStartup failed");
}
#else
using Socket = int;
inline constexpr Socket kNoSocket = -1;
inline void close_socket(Socket s) { close(s); }
inline void start_up() {}
#endif

// A socket listening on 127.0.0.1 at a port the system chose; its number in
// `port`. Throws when it cannot listen.
inline Socket listen_on_loopback(int& port) {
  start_up();
  Socket s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (s == kNoSocket || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 8) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (s != kNoSocket) close_socket(s);
    throw std::runtime_error("cannot listen");
  }
  port = ntohs(a.sin_port);
  return s;
}

// True when the socket has something to read (or a connection to accept)
// within `ms` milliseconds.
inline bool readable_within(Socket s, int ms) {
#ifdef _WIN32
  WSAPOLLFD p{s, POLLRDNORM, 0};
  return WSAPoll(&p, 1, ms) > 0;
#else
  pollfd p{s, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
#endif
}

inline Socket accept_one(Socket listener) { return accept(listener, nullptr, nullptr); }

inline void read_some(Socket s) {
  char buf[4096];
  (void)!recv(s, buf, sizeof buf, 0);
}

inline void send_text(Socket s, const char* text, int n) { (void)!send(s, text, n, 0); }

}  // namespace local_socket
