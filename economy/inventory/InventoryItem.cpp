/*
 * Moves an item's balance between its saved record and the observable `amount`, and applies the
 * limits in between. Add and Take work out the new number as a GMP integer and publish it with one
 * SetValue, so listeners get the finished result. A cap of zero or less means no limit.
 */
#include "economy/inventory/InventoryItem.h"

#include "assets/links/LinkMarks.h"
#include "assets/misc/AnimationCurveCodec.h"
#include "assets/save/SavedValueCheck.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/DataAsset.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::core::shareddata::inventory {

using vantor::core::BigNumber;

std::shared_ptr<InventoryItemState> InventoryItem::GetDefaultState() {
    auto fresh = std::make_shared<InventoryItemState>();
    fresh->amount = BigNumber(initialAmount.Value());
    return fresh;
}

void InventoryItem::OnSave() {
    if (state) state->amount = BigNumber(amount->Value().Value());
}

// Without a record the balance becomes 0. The cap is not applied here, so a saved balance above it
// is kept.
void InventoryItem::OnLoaded(const std::shared_ptr<InventoryItemState>& loaded) {
    BigNumber read = loaded ? BigNumber(loaded->amount.Value()) : BigNumber(0);
    // A balance is never negative: a saved one below zero goes on from 0.
    if (sgn(read.Value()) < 0) {
        auto itemLink = GetLink();
        vantor::core::WarnUnsoundSavedValue(std::string(InventoryItemState::kTypeName) + " of " +
                                                (itemLink ? std::string(itemLink->GetPath()) : std::string("?")),
                                            "amount", read.ToDecimalString(), "0");
        read = BigNumber(0);
        // `loaded` cannot be null here, since a missing record reads as 0 and skips this branch.
        loaded->amount = read;
    }
    amount->SetValue(std::move(read));
}

void InventoryItem::ResetState() { amount = std::make_unique<vantor::core::StatefulEvent<BigNumber>>(BigNumber(0)); }

// With a cap of 100, adding 20 to 90 gives 100, while adding 5 to 120 leaves 120.
void InventoryItem::Add(const BigNumber& value) {
    const mpz_class& balance = amount->Value().Value();
    mpz_class next = balance + value.Value();
    const mpz_class& cap = maxAmount.Value();
    if (sgn(cap) > 0 && next > cap) {
        // A gain never lowers a balance that already stands above the cap.
        next = sgn(value.Value()) >= 0 ? mpz_class(balance > cap ? balance : cap) : cap;
    }
    amount->SetValue(BigNumber(std::move(next)));
}

// Taking 50 from 50 leaves 0 and succeeds; taking 51 returns false before SetValue, so no listener
// is notified.
bool InventoryItem::Take(const BigNumber& value) {
    const mpz_class& balance = amount->Value().Value();
    if (sgn(value.Value()) < 0 || value.Value() > balance) return false;
    amount->SetValue(BigNumber(mpz_class(balance - value.Value())));
    return true;
}

bool InventoryItem::IsMaxedOut() {
    const mpz_class& cap = maxAmount.Value();
    return sgn(cap) > 0 && amount->Value().Value() >= cap;
}

// `amount` is left out because the balance is saved through InventoryItemState, not with the
// asset.
void InventoryItem::Describe(platform::json::RecordBuilder<InventoryItem>& record) {
    record.Base<platform::DataAsset>()
        .Interface<IInventoryItem>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("icon", &InventoryItem::icon)
        .Field("initialAmount", &InventoryItem::initialAmount)
        .Field("maxAmount", &InventoryItem::maxAmount);
}

}  // namespace qorvane::core::shareddata::inventory
