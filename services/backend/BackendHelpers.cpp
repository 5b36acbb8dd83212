/*
 * Stateless helpers that read the build number through a chain of nullable pointers and cut type
 * names, ids and URLs down to a short part.
 */
#include "services/backend/BackendHelpers.h"

#include "kernel/app/BootConfig.h"
#include "kernel/app/IApp.h"
#include "kernel/app/IBoot.h"

namespace qorvane::playfab {

int32_t BuildNumber(vantor::core::IApp* app) {
    vantor::core::IBoot* boot = app ? app->Boot() : nullptr;
    auto config = boot ? boot->Config() : nullptr;
    return config ? config->buildNumber : 0;
}

std::string ShortTypeName(std::string_view fullName) {
    const size_t cut = fullName.find_last_of(".+");
    return std::string(cut == std::string_view::npos ? fullName : fullName.substr(cut + 1));
}

std::string MaskId(std::string_view id) {
    // A prefix of 4 would reveal a short id whole, so it is starred instead: "abcd" gives "****".
    if (id.size() <= 4) return std::string(id.size(), '*');
    return std::string(id.substr(0, 4)) + "\xE2\x80\xA6";
}

std::string HostName(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    std::string_view rest = url.substr(scheme + 3);
    // The path goes first, so that an '@' in a path or query is not taken for the end of the user
    // info. Brackets are handled before the port because an IPv6 host holds colons itself:
    // "[::1]:8080" gives "[::1]".
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') return std::string(rest.substr(0, rest.find(']') + 1));
    return std::string(rest.substr(0, rest.find(':')));
}

}  // namespace qorvane::playfab
