#include "platform/device/Environment.h"

#include <cstdlib>

namespace platform::device {

EnvironmentLookup ProcessEnvironment() {
    return [](std::string_view name) {
        // The name is copied because getenv needs a terminating null, which a string_view does not
        // promise.
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::string(value) : std::string();
    };
}

}  // namespace platform::device
