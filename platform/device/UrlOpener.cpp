#include "platform/device/UrlOpener.h"

#include "platform/base/Log.h"
#include "platform/device/ProcessLauncher.h"

namespace platform::device {

namespace {

UrlOpener::Launcher& LauncherSlot() {
    static UrlOpener::Launcher launcher;
    return launcher;
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The scheme as RFC 3986 spells it (letter, then letters, digits, '+', '-', '.'), lower-cased, or "".
std::string SchemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!(IsAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return {};
        scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return scheme;
}

// The host (and port) after "scheme://", without any user part; "" when there is none.
std::string_view HostOf(std::string_view url) {
    size_t start = url.find("://");
    if (start == std::string_view::npos) return {};
    std::string_view rest = url.substr(start + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority = authority.substr(at + 1);
    return authority;
}

}  // namespace

std::string UrlOpener::SafeDescription(std::string_view url) {
    std::string scheme = SchemeOf(url);
    if (scheme.empty()) return {};
    std::string_view host = HostOf(url);
    if (host.empty()) return scheme + ":";
    return scheme + "://" + std::string(host);
}

bool UrlOpener::OpenURL(std::string_view url) {
    std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") {
        if (scheme.empty() || scheme.size() > 32)
            Log::Error("Refused to open a URL without a valid scheme; only http and https are opened");
        else
            Log::Error("Refused to open a URL with the scheme \"" + scheme + "\"; only http and https are opened");
        return false;
    }
    if (url.compare(scheme.size(), 3, "://") != 0 || HostOf(url).empty()) {
        Log::Error("Refused to open a " + scheme + " URL without a host");
        return false;
    }
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) {
            Log::Error("Refused to open a URL that holds white space or control characters");
            return false;
        }
    }
    std::vector<std::string> argv = {"xdg-open", std::string(url)};
    const Launcher& launcher = LauncherSlot();
    bool started = launcher ? launcher(argv) : ProcessLauncher::SpawnDetached(argv);
    if (started)
        Log::Info("Opening URL " + SafeDescription(url));
    else
        Log::Error("Cannot open URL " + SafeDescription(url) + ": xdg-open could not be started");
    return started;
}

void UrlOpener::SetLauncher(Launcher launcher) { LauncherSlot() = std::move(launcher); }

}  // namespace platform::device
