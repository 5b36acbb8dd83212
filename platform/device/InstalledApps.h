#pragma once
// Whether another app is installed on the device. A desktop has no phone apps: always false.
#include <string_view>

namespace platform::device {

class InstalledApps {
public:
    static bool IsAppInstalled(std::string_view bundleId) {
        (void)bundleId;
        return false;
    }
};

}  // namespace platform::device
