#pragma once
// The device's identifiers for the running app, kept in the data folder (DataFolder::Path()), and
// the advertising-identifier query as a phone answers it.
//
// The advertising answer brings an identifier, a tracking flag and an error text. By default it
// answers at once with the advertising id kept in the data folder (see DeviceIdentity), tracking
// enabled and no error; tests and other back ends replace the source (one that never answers, or
// answers with an empty id and an error).
#include <functional>
#include <string>

#include "platform/device/DeviceIdentity.h"

namespace platform::device {

struct AdvertisingIdAnswer {
    std::string identifier;
    bool trackingEnabled = false;
    std::string error;
};

class Device {
public:
    using AdvertisingIdCallback = std::function<void(const AdvertisingIdAnswer&)>;
    using AdvertisingIdSource = std::function<void(AdvertisingIdCallback)>;

    static std::string DeviceUniqueIdentifier();
    static std::string AdvertisingIdentifier();
    static void RequestAdvertisingId(AdvertisingIdCallback callback);
    // nullptr restores the default source.
    static void SetAdvertisingIdSource(AdvertisingIdSource source);
    // Forgets the cached identity (the next call reads the data folder again).
    static void Reset();
};

}  // namespace platform::device
