/*
 * Serves the app-wide identifiers from one cached DeviceIdentity, rebuilt when the data folder
 * changes. Advertising requests go to the installed source, or are answered from that cache when
 * there is none.
 */
#include "platform/device/Device.h"

#include <memory>

#include "platform/device/DataFolder.h"

namespace platform::device {

namespace {

std::unique_ptr<DeviceIdentity>& IdentitySlot() {
    static std::unique_ptr<DeviceIdentity> identity;
    return identity;
}

Device::AdvertisingIdSource& SourceSlot() {
    static Device::AdvertisingIdSource source;
    return source;
}

DeviceIdentity& Identity() {
    auto& identity = IdentitySlot();
    std::filesystem::path folder = DataFolder::Path();
    // The folder is resolved on every call, so a changed override takes effect without Reset(),
    // and the ids then come from the new folder.
    if (!identity || identity->Folder() != folder) identity = std::make_unique<DeviceIdentity>(folder);
    return *identity;
}

}  // namespace

std::string Device::DeviceUniqueIdentifier() { return Identity().DeviceUniqueIdentifier(); }

std::string Device::AdvertisingIdentifier() { return Identity().AdvertisingIdentifier(); }

void Device::RequestAdvertisingId(AdvertisingIdCallback callback) {
    if (SourceSlot()) return SourceSlot()(std::move(callback));
    // The default answer is synchronous: the callback runs before this method returns.
    callback(AdvertisingIdAnswer{AdvertisingIdentifier(), true, ""});
}

void Device::SetAdvertisingIdSource(AdvertisingIdSource source) { SourceSlot() = std::move(source); }

void Device::Reset() { IdentitySlot().reset(); }

}  // namespace platform::device
