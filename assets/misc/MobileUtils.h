#pragma once
// Device helpers: the advertising identifier and the pointer-over-UI test.
#include <memory>
#include <string>

#include "kernel/promises/TypedPromise.h"
#include "kernel/timer/ITimer.h"

namespace vantor::helpers {

class MobileUtils {
public:
    // The device's advertising identifier; the device's unique identifier when the platform gives
    // none, when the user limits ad tracking (the platform then answers zeros) or when no answer
    // comes within 5 s of unscaled time on `timer`. Never rejects.
    static vantor::core::IPromisePtr<std::string> GetAdvertisingId(vantor::core::ITimer& timer);
    // True when a current touch is over a UI element, else whether the mouse is.
    static bool IsTouchingUI();
    // An identifier that is empty or made only of zeros and dashes.
    static bool IsBlankIdentifier(const std::string& identifier);
};

}  // namespace vantor::helpers
