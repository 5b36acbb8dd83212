/*
 * Gives a player a currency amount or an inventory item by loading the linked asset and adding the
 * amount to it. Both AddReward methods return a promise that resolves once the amount has been
 * handed over and rejects when the link is missing, the load fails or the asset is of the wrong
 * kind, unlike prices, which resolve false. The Icon methods don't start a load: they read the
 * link's current value and return null when there is none.
 */
#include "economy/rewards/Rewards.h"

#include "assets/links/LinkMarks.h"
#include "assets/views/IViewFactory.h"
#include "economy/core/EconomyLookups.h"
#include "economy/core/IFundsSource.h"
#include "economy/core/IInventoryItem.h"
#include "economy/ui/FundsEmitter.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::core::shareddata {

using vantor::core::Promise;

namespace {

// Builds the exception without throwing it, so that it can go straight into Reject and the caller
// sees a failed promise instead of a throw.
std::exception_ptr NotLinked(const char* what) {
    return std::make_exception_ptr(platform::NotFoundException(std::string("Link doesn't have any value: ") + what));
}

}  // namespace

namespace funds {

// Goes through GetRewardAmount(), as AddReward does, so the text and the payout come from the same
// source.
std::string FundsReward::GetDescription() { return GetRewardAmount().ToString(); }

vantor::core::IPromisePtr<> FundsReward::AddReward(platform::Vector3 sourcePosition) {
    auto result = Promise<>::Create();
    if (!source) {
        result->Reject(NotLinked("null"));
        return result;
    }
    auto load = source->Load();
    // Keeps the reward alive until the load ends, as the callback still reads its link, amount and
    // emitter flag. The reward must therefore be owned by a shared_ptr.
    auto self = std::static_pointer_cast<FundsReward>(shared_from_this());
    load->Done([result, self, sourcePosition](const std::shared_ptr<IFundsSource>& currency) {
        if (!currency) {
            result->Reject(std::make_exception_ptr(
                platform::InvalidOperationException("The asset at " + self->source->GetPath() + " is not a currency")));
            return;
        }
        try {
            // With the emitter, the amount is handed to the view and not added here. The promise
            // resolves once the view is created and doesn't wait for it to finish; without an App
            // the view factory passed is null.
            if (self->useFundsEmitter) {
                vantor::core::IApp* app = EconomyLookups::App();
                qorvane::utils::ui::FundsEmitter::CreateEmitterView(
                    currency, self->GetRewardAmount(), sourcePosition,
                    app ? app->Views<vantor::core::IViewFactory>() : nullptr);
            } else
                currency->Add(self->GetRewardAmount());
        } catch (...) {
            result->Reject(std::current_exception());
            return;
        }
        // Stands outside the try, so an exception from a listener of the promise isn't caught
        // above and turned into a Reject after the Resolve.
        result->Resolve();
    });
    load->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

std::shared_ptr<vantor::core::SpriteLink> FundsReward::Icon() {
    auto currency = source ? source->Value() : nullptr;
    return currency ? currency->Icon() : nullptr;
}

std::shared_ptr<vantor::core::ViewLink> FundsReward::GetViewLink() {
    // An unset view falls back to the empty link, so callers don't receive the null field.
    return rewardView ? rewardView : vantor::core::ViewLink::Empty();
}

void FundsReward::Describe(platform::json::RecordBuilder<FundsReward>& record) {
    record.Base<platform::DataAsset>()
        .Interface<vantor::core::IReward>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("source", &FundsReward::source)
        .Field("amount", &FundsReward::amount)
        .Field("rewardView", &FundsReward::rewardView)
        .Field("useFundsEmitter", &FundsReward::useFundsEmitter);
}

}  // namespace funds

namespace inventory {

// The source position is unused, since items are added directly with no emitter.
vantor::core::IPromisePtr<> InventoryItemReward::AddReward(platform::Vector3) {
    auto result = Promise<>::Create();
    if (!item) {
        result->Reject(NotLinked("null"));
        return result;
    }
    // Amount and path are copied before the load, so the callback needs nothing from this reward
    // and, unlike FundsReward, doesn't have to keep it alive. Later changes to `amount` don't
    // affect a reward already being given.
    const vantor::core::BigNumber toAdd = amount;
    const std::string path = item->GetPath();
    auto load = item->Load();
    load->Done([result, toAdd, path](const std::shared_ptr<IInventoryItem>& loaded) {
        // A load can succeed and still yield null when the asset isn't an inventory item; the path
        // in the error tells which link to correct.
        if (!loaded) {
            result->Reject(std::make_exception_ptr(
                platform::InvalidOperationException("The asset at " + path + " is not an inventory item")));
            return;
        }
        loaded->Add(toAdd);
        result->Resolve();
    });
    load->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    return result;
}

std::shared_ptr<vantor::core::SpriteLink> InventoryItemReward::Icon() {
    auto loaded = item ? item->Value() : nullptr;
    return loaded ? loaded->Icon() : nullptr;
}

void InventoryItemReward::Describe(platform::json::RecordBuilder<InventoryItemReward>& record) {
    record.Base<platform::DataAsset>()
        .Interface<vantor::core::IReward>()
        .Field("descKey", &InventoryItemReward::descKey)
        .Field("item", &InventoryItemReward::item)
        .Field("amount", &InventoryItemReward::amount);
}

}  // namespace inventory
}  // namespace qorvane::core::shareddata
