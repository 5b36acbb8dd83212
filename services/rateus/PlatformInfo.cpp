/*
 * Builds store page addresses and hands web addresses to an opener program run as a child process.
 * Open checks the scheme, starts the program and leaves the waiting to a detached thread, so the
 * caller is not held up.
 */
#include "services/rateus/PlatformInfo.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/Log.h"

extern char** environ;

namespace qorvane::rateus {

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be negative for bytes from 0x80 up, which would make the kHex index
        // below negative.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // The high half of the byte comes first: a space (0x20) becomes %20, and the two UTF-8
            // bytes C3 A9 become %C3%A9.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string StoreDetailsUrl(const std::string& host, const std::string& applicationIdentifier) {
    return "https://" + host + "/store/apps/details?id=" + PercentEncode(applicationIdentifier);
}

bool XdgUrlOpener::Open(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        platform::Log::Error("Only web addresses are opened, not '" + url + "'");
        return false;
    }
    // The argument list has to end with a null pointer.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so `rc` and not errno goes to strerror.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        platform::Log::Error("Cannot start " + program + " for " + url + ": " + std::strerror(rc));
        return false;
    }
    // The opener runs on its own; its end is collected so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace qorvane::rateus
