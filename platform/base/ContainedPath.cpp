/*
 * Resolves both paths and walks them in step; a path that cannot be resolved counts as outside.
 */
#include "platform/base/ContainedPath.h"

#include <system_error>

namespace platform {

bool RealPathLiesInside(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, error);
    if (error) return false;
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    if (error) return false;
    auto inside = real.begin();
    for (const auto& part : root) {
        if (part.empty()) continue;  // the empty last part of a folder written with a trailing '/'
        // Whole parts are compared, so /data/ab is not inside /data/a; the folder itself does
        // count as inside.
        if (inside == real.end() || *inside != part) return false;
        ++inside;
    }
    return true;
}

}  // namespace platform
