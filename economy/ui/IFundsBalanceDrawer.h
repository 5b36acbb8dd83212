#pragma once
// A scene component that shows one currency's balance and tells where its flying coins land.
#include <memory>
#include <string_view>

#include "economy/core/IFundsSource.h"
#include "platform/core/Transform.h"

namespace qorvane::utils::ui {

class IFundsBalanceDrawer {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.IFundsBalanceDrawer";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr std::string_view kInterfaceName = "IFundsBalanceDrawer";

    virtual ~IFundsBalanceDrawer() = default;
    virtual std::shared_ptr<qorvane::core::IFundsSource> FundsSource() = 0;
    // Where coins fly to; null when the drawer has no target.
    virtual platform::Transform* EmitterTarget() = 0;
};

}  // namespace qorvane::utils::ui
