#pragma once
// Opening a URL in the system browser. Only http and https URLs with a host are opened, and only when
// they hold no white space or control characters (a real URL escapes them); anything else is refused
// with a logged error and false. The URL is handed to `xdg-open` as one argument, without a shell.
// The log names only the scheme and host, never the path, query or user part.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::device {

class UrlOpener {
public:
    // Starts a program; gets argv with argv[0] the program. True when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static bool OpenURL(std::string_view url);

    // Replaces the launcher (tests record the call instead); nullptr restores the real one.
    static void SetLauncher(Launcher launcher);

    // "https://example.com" for "https://user:pw@example.com/a?token=x"; "" when the URL has no
    // valid scheme.
    static std::string SafeDescription(std::string_view url);
};

}  // namespace platform::device
