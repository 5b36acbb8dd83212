#pragma once
#include <string>
#include <string_view>

namespace vantor::helpers {

class PathUtils {
public:
    // "" for an empty path. When the full form of the path lies inside the full form of
    // `dataFolder`, "Assets" followed by the rest of the full form after the folder (so
    // "<data>/Art/x.png" gives "Assets/Art/x.png"); otherwise the path unchanged.
    static std::string ToRelativePath(std::string_view absolutePath, std::string_view dataFolder);
};

}  // namespace vantor::helpers
