#pragma once
// Whether another app is installed on the device, asked by its package id. A desktop has no phone
// packages, so its own query answers false for every id; a host that knows better (a device bridge,
// a test) replaces the query.
#include <functional>
#include <string_view>

namespace platform::device {

class InstalledApps {
public:
    using Query = std::function<bool(std::string_view bundleId)>;

    // Replaces the package query; null restores the desktop's.
    static void SetQuery(Query query);
    static bool IsAppInstalled(std::string_view bundleId);
};

}  // namespace platform::device
