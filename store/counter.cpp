// The run counter: one HTTPS GET whose answer is read and thrown away.
#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "store/settings.h"

namespace {

struct CurlCleanup {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// The body is read to its end and discarded.
size_t discard(char*, size_t size, size_t nmemb, void*) { return size * nmemb; }

bool fetch(const std::string& url) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
  if (!curl) return false;
  CURL* c = curl.get();
  bool ok = curl_easy_setopt(c, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            // HTTPS only, certificate chain and host name verified.
            curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
            // An answer with an error status (400 and up) is a failure.
            curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard) == CURLE_OK &&
            // The fetch blocks the window, so it may not take long.
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 5000L) == CURLE_OK &&
            curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 15000L) == CURLE_OK &&
            curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  if (!ok) return false;
  // OpenSSL's usual variable names the file of trusted authorities.
  if (const char* ca = std::getenv("SSL_CERT_FILE"); ca && *ca) {
    if (curl_easy_setopt(c, CURLOPT_CAINFO, ca) != CURLE_OK) return false;
  }
  return curl_easy_perform(c) == CURLE_OK;
}

}  // namespace

std::string Fn_OpenCounter(const std::string& counter_url) {
  try {
    return fetch(counter_url) ? "Done" : "Failed";
  } catch (...) {
    return "Failed";
  }
}
