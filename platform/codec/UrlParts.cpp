/*
 * Splits an absolute URL in two stages: its own strict look at the head, then libcurl's parser for
 * the rest. UrlScheme serves both as a public helper and as the first gate of SplitUrl, whose
 * result is later compared with the scheme libcurl found.
 */
#include "platform/codec/UrlParts.h"

#include <curl/curl.h>

#include <memory>

namespace platform::codec {

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One part of a parsed URL; "" when the URL has none.
std::string PartOf(CURLU* handle, CURLUPart part) {
    // libcurl allocates the string, so it is copied and then released with curl_free. With flags 0
    // no default port is filled in.
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || !value) return {};
    std::string text(value);
    curl_free(value);
    return text;
}

}  // namespace

std::string UrlScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!(IsAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return {};
        scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return scheme;
}

std::optional<UrlParts> SplitUrl(std::string_view url, bool allowSpace) {
    // libcurl takes a C string and is lenient about the slashes ("http:/host", "http:///host"):
    // the head is checked here, the rest is libcurl's.
    if (url.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string scheme = UrlScheme(url);
    // Lower-casing keeps the length, so scheme.size() is also the offset of the ':' in url.
    if (scheme.empty() || url.substr(scheme.size(), 3) != "://") return std::nullopt;
    const std::string_view rest = url.substr(scheme.size() + 3);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return std::nullopt;

    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle) return std::nullopt;
    // Lets libcurl split schemes it has no transfer support for; without it such URLs would fail
    // here.
    unsigned flags = CURLU_NON_SUPPORT_SCHEME;
    if (allowSpace) flags |= CURLU_ALLOW_SPACE;
    if (curl_url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), flags) != CURLUE_OK) return std::nullopt;
    UrlParts parts;
    parts.scheme = PartOf(handle.get(), CURLUPART_SCHEME);
    parts.host = PartOf(handle.get(), CURLUPART_HOST);
    parts.port = PartOf(handle.get(), CURLUPART_PORT);
    parts.path = PartOf(handle.get(), CURLUPART_PATH);
    // A differing scheme means libcurl read the head in another way, so the whole result is
    // refused.
    if (parts.host.empty() || parts.scheme != scheme) return std::nullopt;
    if (parts.path.empty()) parts.path = "/";
    return parts;
}

}  // namespace platform::codec
