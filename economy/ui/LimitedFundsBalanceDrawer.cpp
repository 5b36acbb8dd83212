/*
 * Ties a slot row to a funds source. OnAppInitialized subscribes to the balance and draws it once,
 * and later changes arrive through the same Apply. The source kept in `bound` and its token let
 * OnDestroy undo the subscription, while EmitterTarget reads the balance afresh on each call.
 */
#include "economy/ui/LimitedFundsBalanceDrawer.h"

#include <algorithm>
#include <limits>

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

using vantor::core::BigNumber;

namespace {

// The value as a 32-bit integer, clamped at the ends of its range.
int32_t ToInt(const mpz_class& value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(value.get_si());
}

// Slots are UI elements: a cap this large is a data mistake, not a row to build.
constexpr int32_t kMostSlots = 1000;

}  // namespace

void LimitedFundsBalanceDrawer::OnAppInitialized() {
    // A repeated call must not subscribe twice; when no source was found, `bound` stays null and a
    // later call tries again.
    if (bound) return;
    bound = FundsSource();
    if (!bound) return;
    // The callback looks the drawer up through the Ref each time, so a change that arrives once
    // the drawer is gone does nothing.
    platform::Ref<LimitedFundsBalanceDrawer> self(this);
    token = bound->Amount().AddOnValueChanged([self](BigNumber value) {
        if (LimitedFundsBalanceDrawer* drawer = self.Get()) drawer->Apply(value);
    });
    Apply(bound->Amount().Value());
}

void LimitedFundsBalanceDrawer::Apply(const BigNumber& balance) {
    FundsSlotBar* row = bar.Get();
    if (!row || !bound) return;
    // The cap is read again on each balance change; a negative one gives an empty row.
    const int32_t count = std::clamp(ToInt(bound->MaxAmount().Value()), 0, kMostSlots);
    const int32_t filled = ToInt(balance.Value());
    std::vector<bool> values(static_cast<size_t>(count));
    // With a cap of 5 and a balance of 3, slots 0 to 2 are filled; a balance above the cap fills
    // the whole row.
    for (int32_t i = 0; i < count; ++i) values[size_t(i)] = i < filled;
    row->SetUp(values);
}

platform::Transform* LimitedFundsBalanceDrawer::EmitterTarget() {
    std::shared_ptr<qorvane::core::IFundsSource> funds = bound ? bound : FundsSource();
    if (FundsSlotBar* row = bar.Get(); row && funds) {
        // The balance doubles as the index of the first empty slot: 3 of 5 gives slot 3, while 5
        // of 5 is past the end and falls through to the drawer's own transform.
        const int32_t balance = ToInt(funds->Amount().Value().Value());
        auto slots = row->GetActiveElements();
        if (balance >= 0 && size_t(balance) < slots.size()) return &slots[size_t(balance)]->transform();
    }
    return &transform();
}

void LimitedFundsBalanceDrawer::OnDestroy() {
    if (bound && token) bound->Amount().RemoveOnValueChanged(token);
    bound.reset();
    token = 0;
}

void LimitedFundsBalanceDrawer::Describe(platform::json::RecordBuilder<LimitedFundsBalanceDrawer>& record) {
    record.Base<platform::Component>()
        .Interface<IFundsBalanceDrawer>()
        .Field("source", static_cast<std::shared_ptr<qorvane::core::FundsSourceLink> LimitedFundsBalanceDrawer::*>(
                             &BaseFundsDrawer::source))
        .Field("emitterTarget", static_cast<platform::Ref<platform::Transform> LimitedFundsBalanceDrawer::*>(
                                    &BaseFundsDrawer::emitterTarget))
        .Field("bar", &LimitedFundsBalanceDrawer::bar);
}

}  // namespace qorvane::utils::ui
