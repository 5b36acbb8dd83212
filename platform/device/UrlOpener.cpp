/*
 * Checks a URL in stages (scheme, characters, host) and then passes it to the replaceable launcher
 * or to ProcessLauncher. Each refusal returns before anything is started, and log lines about a
 * launch attempt use SafeDescription() in place of the full URL.
 */
#include "platform/device/UrlOpener.h"

#include "platform/base/Log.h"
#include "platform/codec/UrlParts.h"
#include "platform/device/ProcessLauncher.h"

namespace platform::device {

namespace {

UrlOpener::Launcher& LauncherSlot() {
    static UrlOpener::Launcher launcher;
    return launcher;
}

}  // namespace

std::string UrlOpener::SafeDescription(std::string_view url) {
    const std::string scheme = codec::UrlScheme(url);
    if (scheme.empty()) return {};
    const std::optional<codec::UrlParts> parts = codec::SplitUrl(url, true);
    // A URL that has a scheme but cannot be split is described by the scheme alone, such as
    // "mailto:".
    if (!parts) return scheme + ":";
    return scheme + "://" + parts->host + (parts->port.empty() ? "" : ":" + parts->port);
}

bool UrlOpener::OpenURL(std::string_view url) {
    const std::string scheme = codec::UrlScheme(url);
    if (scheme != "http" && scheme != "https") {
        // A scheme over 32 characters is left out of the log line.
        if (scheme.empty() || scheme.size() > 32)
            Log::Error("Refused to open a URL without a valid scheme; only http and https are opened");
        else
            Log::Error("Refused to open a URL with the scheme \"" + scheme + "\"; only http and https are opened");
        return false;
    }
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below; as
        // unsigned values they pass it.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) {
            Log::Error("Refused to open a URL that holds white space or control characters");
            return false;
        }
    }
    if (!codec::SplitUrl(url)) {
        Log::Error("Refused to open a " + scheme + " URL without a valid host");
        return false;
    }
    std::vector<std::string> argv = {"xdg-open", std::string(url)};
    const Launcher& launcher = LauncherSlot();
    bool started = launcher ? launcher(argv) : ProcessLauncher::SpawnDetached(argv);
    // True means only that the launcher started, not that a browser showed the page.
    if (started)
        Log::Info("Opening URL " + SafeDescription(url));
    else
        Log::Error("Cannot open URL " + SafeDescription(url) + ": xdg-open could not be started");
    return started;
}

void UrlOpener::SetLauncher(Launcher launcher) { LauncherSlot() = std::move(launcher); }

}  // namespace platform::device
