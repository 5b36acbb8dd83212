#pragma once
#include <string>
#include <string_view>

namespace vantor::helpers {

class PathUtils {
public:
    // "" for an empty path. When the full form of the path begins with the full form of
    // `dataFolder`, "Assets" followed by the given path after as many characters as `dataFolder`
    // has; otherwise the path unchanged.
    static std::string ToRelativePath(std::string_view absolutePath, std::string_view dataFolder);
};

}  // namespace vantor::helpers
