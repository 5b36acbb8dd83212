#pragma once
// Checks and log forms of request addresses. Only http and https are fetched; anything else
// (file, ftp, dict, a missing scheme ...) is refused before a transfer starts.
#include <string>
#include <string_view>

namespace platform::net {

class HttpUrl {
public:
    // The scheme in lower case ("https" for "HTTPS://x"), "" when the text has no "scheme://" head.
    static std::string Scheme(std::string_view url);
    // True for an http or https address with a host part.
    static bool IsAllowed(std::string_view url);
    // Scheme, host and path only: user info, query and fragment are left out, so that tokens
    // carried in an address never reach a log ("https://host/a/b?key=1" -> "https://host/a/b").
    static std::string ForLog(std::string_view url);
};

}  // namespace platform::net
