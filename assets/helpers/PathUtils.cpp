#include "assets/helpers/PathUtils.h"

#include <filesystem>

namespace vantor::helpers {

namespace {

std::string FullForm(std::string_view path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error) return std::string(path);
    return full.lexically_normal().string();
}

}  // namespace

std::string PathUtils::ToRelativePath(std::string_view absolutePath, std::string_view dataFolder) {
    if (absolutePath.empty()) return std::string();
    if (dataFolder.empty()) return std::string(absolutePath);
    std::string full = FullForm(absolutePath);
    std::string folder = FullForm(dataFolder);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Inside the folder only when the match ends at a separator ("/data/AssetsX" is not inside
    // "/data/Assets"); the rest is taken from the full form, so "." and ".." parts cannot shift it.
    if (full.compare(0, folder.size(), folder) != 0) return std::string(absolutePath);
    if (full.size() > folder.size() && full[folder.size()] != '/' && folder != "/")
        return std::string(absolutePath);
    return "Assets" + full.substr(folder.size());
}

}  // namespace vantor::helpers
