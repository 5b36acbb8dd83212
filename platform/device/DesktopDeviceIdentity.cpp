/*
 * Answers identity requests on a desktop: the device id is delegated to the DeviceIdentity member,
 * while model and system texts are read afresh on each call. The advertising callback runs before
 * RequestAdvertisingId returns.
 */
#include <sys/utsname.h>

#include <fstream>

#include "platform/device/IDeviceIdentity.h"

namespace platform::device {

DesktopDeviceIdentity::DesktopDeviceIdentity(std::filesystem::path folder) : identity_(std::move(folder)) {}

void DesktopDeviceIdentity::RequestAdvertisingId(AdvertisingIdCallback callback) {
    if (callback) callback(AdvertisingIdResult{"", kNoAdvertisingId});
}

std::string DesktopDeviceIdentity::DeviceId() { return identity_.DeviceUniqueIdentifier(); }

std::string DesktopDeviceIdentity::DeviceModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    // An unreadable or empty file leaves the model empty, which gives "PC" below.
    if (in) std::getline(in, model);
    while (!model.empty() && (model.back() == ' ' || model.back() == '\r')) model.pop_back();
    return model.empty() ? "PC" : model;
}

std::string DesktopDeviceIdentity::OsText() {
    struct utsname name {};
    if (::uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

// An empty text also finds no other character, so it counts as blank.
bool IsBlankAdvertisingId(const std::string& id) { return id.find_first_not_of("0-") == std::string::npos; }

}  // namespace platform::device
