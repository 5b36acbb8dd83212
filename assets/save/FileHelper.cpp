/*
 * Builds the jar address of a packed asset; the short form only supplies the device's data folder.
 */
#include "assets/save/FileHelper.h"

#include "platform/device/DataFolder.h"

namespace vantor::core {

std::string FileHelper::GetStreamingAssetsPath(std::string_view fileName) {
    return GetStreamingAssetsPath(platform::device::DataFolder::Path().string(), fileName);
}

std::string FileHelper::GetStreamingAssetsPath(std::string_view dataPath, std::string_view fileName) {
    std::string path = "jar:file://";
    path.append(dataPath);
    // The separator is added here, so leading slashes of the name are dropped: "/a.json" gives
    // "/!assets/a.json".
    path.append("/!assets/");
    while (!fileName.empty() && (fileName.front() == '/' || fileName.front() == '\\')) fileName.remove_prefix(1);
    path.append(fileName);
    return path;
}

}  // namespace vantor::core
