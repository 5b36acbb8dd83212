#pragma once
// Shows a currency's balance as text (its short form) with the currency's icon, and plays the
// delta effect, when one is set, on every change. It stops listening when it is destroyed.
#include <memory>
#include <string_view>

#include "economy/ui/BaseFundsDrawer.h"
#include "economy/ui/GenericFundsBalanceDrawer.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"

namespace qorvane::utils::ui {

class FundsBalanceDrawer : public BaseFundsDrawer {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.FundsBalanceDrawer";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsBalanceDrawer>& record);

    vantor::core::GenericText amountText;
    vantor::core::GenericImage icon;
    FundsDeltaEffect deltaEffect;

    void OnAppInitialized() override;
    void OnDestroy() override;

private:
    std::shared_ptr<qorvane::core::IFundsSource> bound;
    platform::SubscriptionToken token = 0;
};

}  // namespace qorvane::utils::ui
