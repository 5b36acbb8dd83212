/*
 * Asks the platform's list of installed apps about a package id and writes an info log line for a
 * miss.
 */
#include "assets/helpers/AndroidUtils.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/device/InstalledApps.h"

namespace vantor::utils {

bool AndroidUtils::IsAppInstalled(std::string_view bundleID) {
    if (platform::device::InstalledApps::IsAppInstalled(bundleID)) return true;
    platform::Log::Info(std::string(bundleID) + " not installed");
    return false;
}

}  // namespace vantor::utils
