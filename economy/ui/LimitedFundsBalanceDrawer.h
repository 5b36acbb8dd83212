#pragma once
// Shows a small capped currency (chest keys) as a row of `MaxAmount` slots, the first `balance` of
// them filled; coins aim at the first empty slot, or at the drawer itself when the row is full.
// It stops listening when it is destroyed.
#include <string_view>

#include "economy/ui/BaseFundsDrawer.h"
#include "economy/ui/FundsSlotBar.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::utils::ui {

class LimitedFundsBalanceDrawer : public BaseFundsDrawer {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.LimitedFundsBalanceDrawer";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LimitedFundsBalanceDrawer>& record);

    platform::Ref<FundsSlotBar> bar;

    void OnAppInitialized() override;
    platform::Transform* EmitterTarget() override;
    void OnDestroy() override;

private:
    void Apply(const vantor::core::BigNumber& balance);

    std::shared_ptr<qorvane::core::IFundsSource> bound;
    platform::SubscriptionToken token = 0;
};

}  // namespace qorvane::utils::ui
