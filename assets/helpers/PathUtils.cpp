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
    if (full.compare(0, folder.size(), folder) != 0 || absolutePath.size() < dataFolder.size())
        return std::string(absolutePath);
    return "Assets" + std::string(absolutePath.substr(dataFolder.size()));
}

}  // namespace vantor::helpers
