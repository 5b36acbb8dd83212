#include "assets/helpers/AndroidUtils.h"

#include <string>

#include "platform/base/Log.h"

namespace vantor::utils {

bool AndroidUtils::IsAppInstalled(std::string_view bundleID) {
    platform::Log::Info(std::string(bundleID) + " not installed");
    return false;
}

}  // namespace vantor::utils
