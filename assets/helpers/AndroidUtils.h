#pragma once
#include <string_view>

namespace vantor::utils {

class AndroidUtils {
public:
    // Whether an app with that package id is installed. There is no package manager on this
    // platform: logs (info) the id followed by " not installed" and answers false.
    static bool IsAppInstalled(std::string_view bundleID);
};

}  // namespace vantor::utils
