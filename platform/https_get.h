// HTTPS GET requests whose answer is read and thrown away, and the host
// part of an address. Verification is never turned off: the server's
// certificate chain must lead to a trusted authority and name the host.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct HttpsTimeouts {
  std::chrono::milliseconds connect;  // to have the connection
  std::chrono::milliseconds whole;    // for the whole request
};

// Fetches the address (https only, certificate and host name verified,
// redirects not followed) and reads its body to the end. True when the
// server answered with a status below 400. `give_up` is asked at least
// once a second while the request runs; once it answers true the request
// is abandoned and counts as failed.
bool https_get(const std::string& url, const HttpsTimeouts& timeouts, const std::function<bool()>& give_up);

// The host part of an address as written (no look-up); none when the text
// is no address with a host.
std::optional<std::string> url_host(const std::string& url);

}  // namespace platform
