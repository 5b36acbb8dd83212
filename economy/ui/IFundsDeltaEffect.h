#pragma once
// An effect played by a balance drawer when its balance changes.
#include <string_view>

#include "assets/values/BigNumber.h"
#include "platform/core/Transform.h"

namespace qorvane::utils::ui {

class IFundsDeltaEffect {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.IFundsDeltaEffect";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr std::string_view kInterfaceName = "IFundsDeltaEffect";

    virtual ~IFundsDeltaEffect() = default;
    virtual void Process(platform::Transform* drawer, const vantor::core::BigNumber& oldValue,
                         const vantor::core::BigNumber& newValue) = 0;
};

}  // namespace qorvane::utils::ui
