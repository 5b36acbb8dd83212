#pragma once
// Identifiers of this installation, kept in the data folder so that they stay the same on every later
// start: the device's unique identifier (file "device-id") and the advertising identifier (file
// "advertising-id", a separate random id, since a desktop has no advertising service). Each is 32
// lower-case hex digits from the system's cryptographic random source, made at first use.
//
// A file that does not hold such an id is replaced by a new one (with a warning). When the folder
// cannot be written, the id is kept in memory for this run and an error is logged. Ids are never logged.
#include <filesystem>
#include <string>

namespace platform::device {

class DeviceIdentity {
public:
    explicit DeviceIdentity(std::filesystem::path folder);

    const std::string& DeviceUniqueIdentifier();
    const std::string& AdvertisingIdentifier();

    const std::filesystem::path& Folder() const { return folder_; }

    // 32 lower-case hex digits from the system's random source.
    static std::string NewRandomId();

private:
    std::string LoadOrCreate(const std::string& fileName);

    std::filesystem::path folder_;
    std::string deviceId_;
    std::string advertisingId_;
};

}  // namespace platform::device
