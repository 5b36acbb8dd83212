#include "platform/net/HttpUrl.h"

#include "platform/codec/UrlParts.h"

namespace platform::net {

namespace {

bool HoldsSpaceOrControl(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

std::string HttpUrl::Scheme(std::string_view url) {
    const std::string scheme = codec::UrlScheme(url);
    return url.substr(scheme.size(), 3) == "://" ? scheme : std::string();
}

bool HttpUrl::IsAllowed(std::string_view url) {
    // Control characters and spaces are never part of a valid address.
    if (HoldsSpaceOrControl(url)) return false;
    const std::optional<codec::UrlParts> parts = codec::SplitUrl(url);
    return parts && (parts->scheme == "http" || parts->scheme == "https");
}

std::string HttpUrl::ForLog(std::string_view url) {
    if (const std::optional<codec::UrlParts> parts = codec::SplitUrl(url, true))
        return parts->scheme + "://" + parts->host + (parts->port.empty() ? "" : ":" + parts->port) + parts->path;
    // Not an address that could be fetched: still cut what may carry a secret (query, fragment,
    // "user:password@").
    const std::string scheme = Scheme(url);
    std::string_view rest = scheme.empty() ? url : url.substr(scheme.size() + 3);
    rest = rest.substr(0, rest.find_first_of("?#"));
    const size_t at = rest.substr(0, rest.find('/')).rfind('@');
    if (at != std::string_view::npos) rest.remove_prefix(at + 1);
    return (scheme.empty() ? std::string() : scheme + "://") + std::string(rest);
}

}  // namespace platform::net
