#pragma once
// Absolute URLs split by libcurl's URL API (curl_url), with the rules every caller here shares: the
// text starts with "scheme://" (an RFC 3986 scheme), a host follows at once, and nothing is guessed
// (no default scheme, no default host). User info, query and fragment are never handed out, so no
// caller can leak them into a log by accident.
#include <optional>
#include <string>
#include <string_view>

namespace platform::codec {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // as written ("[::1]" for an IPv6 address)
    std::string port;    // only when the URL names one
    std::string path;    // "/" at least
};

// The parts of `url`, or nothing when it is not an absolute URL with a host (or holds a NUL byte).
// White space is refused unless `allowSpace` (for log forms of addresses that will not be fetched).
std::optional<UrlParts> SplitUrl(std::string_view url, bool allowSpace = false);

// The scheme at the head of the text, lower-cased ("HTTPS:x" gives "https"), "" when the text does
// not start with a letter followed by letters, digits, '+', '-' or '.' up to a ':'.
std::string UrlScheme(std::string_view url);

}  // namespace platform::codec
