/*
 * Gets an advertising identifier by racing the platform's answer against a timer, and tests
 * pointers against the UI. Whichever promise of the race settles first gives the result, and both
 * can only resolve, so callers need no failure path.
 */
#include "assets/misc/MobileUtils.h"

#include "kernel/promises/Promise.h"
#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"

namespace vantor::helpers {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

bool MobileUtils::IsBlankIdentifier(const std::string& identifier) {
    // Nothing is found in an empty string either, so "" counts as blank just like "0000-0000".
    return identifier.find_first_not_of("0-") == std::string::npos;
}

IPromisePtr<std::string> MobileUtils::GetAdvertisingId(vantor::core::ITimer& timer) {
    auto result = Promise<std::string>::Create();
    platform::device::Device::RequestAdvertisingId([result](const platform::device::AdvertisingIdAnswer& answer) {
        if (answer.trackingEnabled && !IsBlankIdentifier(answer.identifier)) {
            result->Resolve(answer.identifier);
            return;
        }
        platform::Log::Error("Cannot get Advertising Identifier: " + answer.error);
        result->Resolve(platform::device::Device::DeviceUniqueIdentifier());
    });
    auto timeout = Promise<std::string>::Create();
    timer.WaitForUnscaled(5.0f)->Done([timeout] {
        if (timeout->CurrentState() == vantor::core::PromiseState::Pending)
            timeout->Resolve(platform::device::Device::DeviceUniqueIdentifier());
    });
    // The loser may still resolve later; that settles its own promise and leaves the race's result
    // as it was.
    return Promise<std::string>::Race({result, timeout});
}

bool MobileUtils::IsTouchingUI() {
    for (const auto& touch : platform::Input::touches())
        if (platform::Input::IsPointerOverUi(touch.fingerId)) return true;
    return platform::Input::IsPointerOverUi();
}

}  // namespace vantor::helpers
