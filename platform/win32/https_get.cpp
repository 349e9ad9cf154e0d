// HTTPS GET and address parsing through WinHTTP. Certificate and host name
// checks are WinHTTP's defaults and are never relaxed.
//
// A blocked WinHTTP call is not cancelled by closing its handle, so the
// request runs on a thread of its own, bounded by the timeouts given to
// WinHTTP, while the caller asks `give_up` and stops waiting when told.
#include "platform/https_get.h"

#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win32/wide.h"

namespace platform {

using namespace win32;

namespace {

struct InternetHandle {
  HINTERNET h = nullptr;
  explicit InternetHandle(HINTERNET x) : h(x) {}
  ~InternetHandle() {
    if (h) WinHttpCloseHandle(h);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
};

// What the waiting caller and the request's thread share.
struct Request {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  bool ok = false;
  std::atomic<bool> abandoned{false};
};

struct UrlParts {
  std::wstring host;
  std::wstring path;  // with the query
  INTERNET_PORT port = 0;
  INTERNET_SCHEME scheme = 0;
};

std::optional<UrlParts> crack(const std::string& url) {
  const std::wstring w = to_wide(url);
  URL_COMPONENTS c{};
  c.dwStructSize = sizeof c;
  c.dwHostNameLength = static_cast<DWORD>(-1);
  c.dwUrlPathLength = static_cast<DWORD>(-1);
  c.dwExtraInfoLength = static_cast<DWORD>(-1);
  c.dwSchemeLength = static_cast<DWORD>(-1);
  if (w.empty() || !WinHttpCrackUrl(w.c_str(), static_cast<DWORD>(w.size()), 0, &c)) return std::nullopt;
  UrlParts p;
  p.host.assign(c.lpszHostName, c.dwHostNameLength);
  if (c.lpszUrlPath) p.path.assign(c.lpszUrlPath, c.dwUrlPathLength);
  if (c.lpszExtraInfo) p.path.append(c.lpszExtraInfo, c.dwExtraInfoLength);
  if (p.path.empty()) p.path = L"/";
  p.port = c.nPort;
  p.scheme = c.nScheme;
  return p;
}

int clamp_ms(std::chrono::milliseconds t) {
  return static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(t.count(), 0x7fffffff)));
}

// The whole request, step by step; an abandoned request stops between steps.
bool run(const UrlParts& url, const HttpsTimeouts& timeouts, const Request& req) {
  auto go_on = [&req] { return !req.abandoned.load(); };
  InternetHandle session(
      WinHttpOpen(L"TwinSweep", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session.h) return false;
  const int connect = clamp_ms(timeouts.connect);
  const int whole = clamp_ms(timeouts.whole);
  if (!WinHttpSetTimeouts(session.h, connect, connect, whole, whole)) return false;
  // A server that accepts and never answers is bounded only by this one.
  DWORD response_ms = static_cast<DWORD>(whole);
  if (!WinHttpSetOption(session.h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &response_ms, sizeof response_ms))
    return false;
  InternetHandle connection(WinHttpConnect(session.h, url.host.c_str(), url.port, 0));
  if (!connection.h || !go_on()) return false;
  InternetHandle request(WinHttpOpenRequest(connection.h, L"GET", url.path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                            WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
  if (!request.h) return false;
  DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
  if (!WinHttpSetOption(request.h, WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects, sizeof no_redirects)) return false;
  if (!go_on() || !WinHttpSendRequest(request.h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
    return false;
  if (!go_on() || !WinHttpReceiveResponse(request.h, nullptr)) return false;
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
    return false;
  // As the interface says: an answer with an error status (400 and up) fails.
  if (status >= 400) return false;
  char buf[16 * 1024];
  for (;;) {
    if (!go_on()) return false;
    DWORD got = 0;
    if (!WinHttpReadData(request.h, buf, sizeof buf, &got)) return false;
    if (got == 0) return true;
  }
}

}  // namespace

bool https_get(const std::string& url, const HttpsTimeouts& timeouts, const std::function<bool()>& give_up) {
  const std::optional<UrlParts> parts = crack(url);
  if (!parts || parts->scheme != INTERNET_SCHEME_HTTPS || parts->host.empty()) return false;
  if (give_up && give_up()) return false;
  auto req = std::make_shared<Request>();
  try {
    std::thread([req, p = *parts, timeouts] {
      const bool ok = run(p, timeouts, *req);
      std::lock_guard<std::mutex> lock(req->m);
      req->ok = ok;
      req->done = true;
      req->cv.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  // Past the whole time plus a margin the thread is left to WinHTTP's own
  // timeouts; the caller has its answer by then.
  const auto deadline = std::chrono::steady_clock::now() + timeouts.whole + std::chrono::seconds(1);
  std::unique_lock<std::mutex> lock(req->m);
  for (;;) {
    if (req->cv.wait_for(lock, std::chrono::milliseconds(200), [&] { return req->done; })) return req->ok;
    lock.unlock();  // the caller's question needs no lock of ours
    const bool stop = (give_up && give_up()) || std::chrono::steady_clock::now() >= deadline;
    lock.lock();
    if (stop && !req->done) {
      req->abandoned = true;
      return false;
    }
    if (req->done) return req->ok;
  }
}

std::optional<std::string> url_host(const std::string& url) {
  const std::optional<UrlParts> parts = crack(url);
  if (!parts) return std::nullopt;
  return to_utf8(parts->host);
}

}  // namespace platform
