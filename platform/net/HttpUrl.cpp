#include "platform/net/HttpUrl.h"

#include <cctype>

namespace platform::net {

namespace {

bool IsSchemeChar(char c, bool first) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return true;
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

}  // namespace

std::string HttpUrl::Scheme(std::string_view url) {
    const size_t sep = url.find("://");
    if (sep == std::string_view::npos || sep == 0) return "";
    std::string scheme;
    for (size_t i = 0; i < sep; ++i) {
        if (!IsSchemeChar(url[i], i == 0)) return "";
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    }
    return scheme;
}

bool HttpUrl::IsAllowed(std::string_view url) {
    const std::string scheme = Scheme(url);
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(scheme.size() + 3);
    // A host must follow; control characters and spaces are never part of a valid address.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

std::string HttpUrl::ForLog(std::string_view url) {
    const std::string scheme = Scheme(url);
    std::string_view rest = url;
    std::string out;
    if (!scheme.empty()) {
        out = scheme + "://";
        rest = url.substr(scheme.size() + 3);
    }
    const size_t end = rest.find_first_of("?#");
    if (end != std::string_view::npos) rest = rest.substr(0, end);
    // Drop "user:password@" from the authority.
    const size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) rest = rest.substr(at + 1);
    out.append(rest);
    return out;
}

}  // namespace platform::net
