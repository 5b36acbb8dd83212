#pragma once
// The device's identifiers as the backend login asks for them: the advertising identifier (an
// answer that may come late, or empty with the platform's error text) and the device's own
// identifier, with the model and system texts that device links send.
//
// DesktopDeviceIdentity is the desktop's: a desktop has no advertising service, so the advertising
// answer is empty with the error "advertising id not available on this platform" and the caller
// falls back to the device id. The device id is DeviceIdentity's random id kept in the data folder
// (never the system-wide machine id). Ids are never logged.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/device/DeviceIdentity.h"

namespace platform::device {

struct AdvertisingIdResult {
    std::string id;
    std::string error;
};

class IDeviceIdentity {
public:
    using AdvertisingIdCallback = std::function<void(const AdvertisingIdResult&)>;

    virtual ~IDeviceIdentity() = default;
    // Calls `callback` once with the answer (maybe never, when the platform does not answer).
    virtual void RequestAdvertisingId(AdvertisingIdCallback callback) = 0;
    virtual std::string DeviceId() = 0;
    // The hardware model ("PC" when the system does not say).
    virtual std::string DeviceModel() = 0;
    // The operating system's name and release ("Linux 6.1.0").
    virtual std::string OsText() = 0;
};

class DesktopDeviceIdentity : public IDeviceIdentity {
public:
    static constexpr const char* kNoAdvertisingId = "advertising id not available on this platform";

    // `folder` keeps the device id (DeviceIdentity's "device-id" file).
    explicit DesktopDeviceIdentity(std::filesystem::path folder);

    void RequestAdvertisingId(AdvertisingIdCallback callback) override;
    std::string DeviceId() override;
    std::string DeviceModel() override;
    std::string OsText() override;

private:
    DeviceIdentity identity_;
};

// An advertising id that names nobody: empty, or only zeros and dashes (what a phone answers when
// the user limits ad tracking). Logging in with it would put every such player into one account.
bool IsBlankAdvertisingId(const std::string& id);

}  // namespace platform::device
