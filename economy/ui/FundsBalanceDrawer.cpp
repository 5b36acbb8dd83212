#include "economy/ui/FundsBalanceDrawer.h"

#include "platform/core/GameObject.h"

namespace qorvane::utils::ui {

using vantor::core::BigNumber;

void FundsBalanceDrawer::OnAppInitialized() {
    if (bound) return;
    bound = FundsSource();
    if (!bound) return;
    platform::Ref<FundsBalanceDrawer> self(this);
    token = bound->Amount().AddOnValueChangedDelta([self](BigNumber oldValue, BigNumber newValue) {
        FundsBalanceDrawer* drawer = self.Get();
        if (!drawer) return;
        drawer->amountText.SetText(newValue.ToString());
        if (drawer->deltaEffect.HasValue())
            if (IFundsDeltaEffect* effect = drawer->deltaEffect.Value())
                effect->Process(&drawer->transform(), oldValue, newValue);
    });
    if (icon.HasValue())
        if (vantor::core::IImage* image = icon.Value()) image->SetSprite(bound->Icon());
    amountText.SetText(bound->Amount().Value().ToString());
}

void FundsBalanceDrawer::OnDestroy() {
    if (bound && token) bound->Amount().RemoveOnValueChangedDelta(token);
    bound.reset();
    token = 0;
}

}  // namespace qorvane::utils::ui
