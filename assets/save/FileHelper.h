#pragma once
// Paths of files packed with the application.
#include <string>
#include <string_view>

namespace vantor::core {

class FileHelper {
public:
    // "jar:file://" + the application's data folder + "/!assets/" + fileName: the address of a file
    // packed in the assets folder of the Android application package. Exactly one separator stands
    // between the folder and the file name.
    static std::string GetStreamingAssetsPath(std::string_view fileName);
    // The same over a given data folder.
    static std::string GetStreamingAssetsPath(std::string_view dataPath, std::string_view fileName);
};

}  // namespace vantor::core
