/*
 * Binds a drawer to its currency at app initialisation, then rewrites the amount on change events
 * until it is destroyed.
 */
#include "economy/ui/FundsBalanceDrawer.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

using vantor::core::BigNumber;

void FundsBalanceDrawer::OnAppInitialized() {
    // A second subscription would overwrite `token`, and the first could then no longer be
    // removed.
    if (bound) return;
    bound = FundsSource();
    if (!bound) return;
    // The handler goes through a Ref, since the currency is shared and may outlive this drawer.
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
    // The event reports changes only, so the starting balance is written here, without the delta
    // effect.
    amountText.SetText(bound->Amount().Value().ToString());
}

void FundsBalanceDrawer::OnDestroy() {
    // Unsubscribes through `bound`, which issued the token; `source` may have been replaced by
    // SetUp in the meantime.
    if (bound && token) bound->Amount().RemoveOnValueChangedDelta(token);
    bound.reset();
    token = 0;
}

void FundsBalanceDrawer::Describe(platform::json::RecordBuilder<FundsBalanceDrawer>& record) {
    record.Base<platform::Component>()
        .Interface<IFundsBalanceDrawer>()
        .Field("source", static_cast<std::shared_ptr<qorvane::core::FundsSourceLink> FundsBalanceDrawer::*>(
                             &BaseFundsDrawer::source))
        .Field("emitterTarget",
               static_cast<platform::Ref<platform::Transform> FundsBalanceDrawer::*>(&BaseFundsDrawer::emitterTarget))
        .Field("amountText", &FundsBalanceDrawer::amountText)
        .Field("icon", &FundsBalanceDrawer::icon)
        .Field("deltaEffect", &FundsBalanceDrawer::deltaEffect);
}

}  // namespace qorvane::utils::ui
