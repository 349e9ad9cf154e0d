// HTTPS GET and address parsing through libcurl (its OpenSSL build).
#include "platform/https_get.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/environment.h"

namespace platform {

namespace {

struct CurlCleanup {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CurlUrlCleanup {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body is read to its end and discarded.
size_t discard(char*, size_t size, size_t nmemb, void*) { return size * nmemb; }

// Curl's progress call, at least once a second: a non-zero answer aborts.
int give_up_check(void* give_up, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& ask = *static_cast<const std::function<bool()>*>(give_up);
  return ask && ask() ? 1 : 0;
}

}  // namespace

bool https_get(const std::string& url, const HttpsTimeouts& timeouts, const std::function<bool()>& give_up) {
  global_init();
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
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count())) == CURLE_OK &&
            curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.whole.count())) == CURLE_OK &&
            curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
            curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, give_up_check) == CURLE_OK &&
            curl_easy_setopt(c, CURLOPT_XFERINFODATA, &give_up) == CURLE_OK;
  if (!ok) return false;
  // OpenSSL's usual variable names the file of trusted authorities.
  if (const std::optional<std::string> ca = environment_variable("SSL_CERT_FILE")) {
    if (curl_easy_setopt(c, CURLOPT_CAINFO, ca->c_str()) != CURLE_OK) return false;
  }
  return curl_easy_perform(c) == CURLE_OK;
}

std::optional<std::string> url_host(const std::string& url) {
  std::unique_ptr<CURLU, CurlUrlCleanup> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  char* raw = nullptr;
  if (curl_url_get(u.get(), CURLUPART_HOST, &raw, 0) != CURLUE_OK || !raw) return std::nullopt;
  std::string host(raw);
  curl_free(raw);
  return host;
}

}  // namespace platform
