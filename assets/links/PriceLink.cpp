/*
 * Joins a price asset with an amount held by the link and passes both to the price's own
 * operations. The synchronous methods ask Value() for the price on each call and start no load,
 * while Pay loads first and then chains the price's promise into its own.
 */
#include "assets/links/PriceLink.h"

#include "assets/links/LinkMarks.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

// Takes only the path from source: its amount is ignored and the new link starts unloaded.
std::shared_ptr<PriceLink> PriceLink::CreatePrice(const PriceLink& source, const BigNumber& amount) {
    auto link = Link::Create<PriceLink>(source.GetPath());
    link->amount = amount;
    return link;
}

std::shared_ptr<PriceLink> PriceLink::CloneWithAmount(const BigNumber& newAmount) const {
    return CreatePrice(*this, newAmount);
}

std::shared_ptr<SpriteLink> PriceLink::Icon() {
    auto price = Value();
    return price ? price->Icon() : nullptr;
}

bool PriceLink::CanAfford(float discount) {
    auto price = Value();
    return price && price->CanAfford(amount, discount);
}

std::string PriceLink::GetPriceString(float discount) {
    auto price = Value();
    return price ? price->GetPriceString(amount, discount) : std::string();
}

IPromisePtr<bool> PriceLink::Refund(float penalty) {
    auto price = Value();
    return price ? price->Refund(amount, penalty) : Promise<bool>::Resolved(false);
}

IPromisePtr<bool> PriceLink::Pay(float discount) {
    auto result = Promise<bool>::Create();
    // Copied before loading, since the callbacks may run later and do not hold the link; changing
    // amount meanwhile does not alter this payment.
    const BigNumber toPay = amount;
    const std::string path = GetPath();
    auto load = Load();
    load->Done([result, toPay, discount, path](const std::shared_ptr<IPrice>& price) {
        if (!price) {
            platform::Log::Info("Cannot load price " + path + ": the asset is not a price");
            result->Resolve(false);
            return;
        }
        auto paid = price->Pay(toPay, discount);
        // A price that hands back no promise counts as not paid.
        if (!paid) return result->Resolve(false);
        paid->Channel(result);
    });
    load->Catch([result, path](const std::exception_ptr& error) {
        platform::Log::Info("Cannot load price " + path + ": " + platform::MessageOf(error));
        result->Resolve(false);
    });
    return result;
}

void PriceLink::Describe(platform::json::RecordBuilder<PriceLink>& record) {
    record.Mark(marks::FlatHierarchy).Field("amount", &PriceLink::amount);
}

}  // namespace vantor::core
