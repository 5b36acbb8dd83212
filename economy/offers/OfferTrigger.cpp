/*
 * Decides when an offer may fire and what signals it. Init prepares a listener once; after that,
 * conditions are asked through AreConditionsMet, while appear handlers push their signal through
 * `shouldBeOffered`. OfferTrigger turns its links into the loaded assets that
 * OfferTriggerController initialises, asks and notifies.
 */
#include "economy/offers/OfferTrigger.h"

#include "assets/links/LinkMarks.h"
#include "economy/offers/UnixDurationCodec.h"
#include "economy/shop/IShopManager.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::core::shareddata::shop::offersystem {

namespace marks = vantor::core::marks;

void OfferTriggerListener::Init(IShopManager& shop) {
    if (initialized) return;
    // Set before OnInit, so a nested Init call made from inside OnInit returns at once.
    initialized = true;
    OnInit(shop);
}

void OfferTriggerListener::Describe(platform::json::RecordBuilder<OfferTriggerListener>& record) {
    record.Base<platform::DataAsset>().Mark(marks::PrewarmAsset);
}

void OfferConditionHandler::Describe(platform::json::RecordBuilder<OfferConditionHandler>& record) {
    record.Base<OfferTriggerListener>().Mark(marks::PrewarmAsset);
}

// The offer about to fire is not yet in the active list when this is asked: with a limit of 3, two
// active offers let a third in and three refuse a fourth. Without a shop or an offer controller
// there is nothing to count, and the condition holds.
bool ActiveOffersCondition::AreConditionsMet() {
    IOfferTriggerController* offers = shop ? shop->OfferTriggers() : nullptr;
    return !offers || offers->GetActiveOffersAmount() < maxActiveOffersAmount;
}

void ActiveOffersCondition::Describe(platform::json::RecordBuilder<ActiveOffersCondition>& record) {
    record.Base<OfferConditionHandler>()
        .Mark(marks::PrewarmAsset)
        .Field("maxActiveOffersAmount", &ActiveOffersCondition::maxActiveOffersAmount);
}

void OfferAppearHandler::Describe(platform::json::RecordBuilder<OfferAppearHandler>& record) {
    record.Base<OfferTriggerListener>().Mark(marks::PrewarmAsset);
}

void InstantAppearHandler::Describe(platform::json::RecordBuilder<InstantAppearHandler>& record) {
    record.Base<OfferAppearHandler>().Mark(marks::PrewarmAsset);
}

void OtherOfferCycledAppearHandler::OnInit(IShopManager& shop) {
    IOfferTriggerController* offers = shop.OfferTriggers();
    if (!offers) return;
    // The lambda captures `this`, so the connection is held by the handler itself. Nothing here
    // sets the signal back to false; later firings rely on SetValue notifying even when the value
    // is already true.
    expiredConnection = offers->OnOfferExpired().Connect([this](const IOfferTriggerController::TriggerLink& expired) {
        if (!specificItem || !specificItem->HasValue() || vantor::core::Link::AreEqual(specificItem, expired))
            shouldBeOffered.SetValue(true);
    });
}

void OtherOfferCycledAppearHandler::Describe(platform::json::RecordBuilder<OtherOfferCycledAppearHandler>& record) {
    record.Base<OfferAppearHandler>()
        .Mark(marks::PrewarmAsset)
        .Field("specificItem", &OtherOfferCycledAppearHandler::specificItem);
}

// A null result, as for a trigger with no handler set, makes InitTrigger schedule the offer by
// `minTimeSinceFirstSession`.
std::shared_ptr<OfferAppearHandler> OfferTrigger::AppearHandler() {
    return appearHandler && appearHandler->HasValue() ? appearHandler->Value() : nullptr;
}

// Links are resolved again on each call. A trigger without conditions gives an empty list, which
// TryTriggerOffer lets through.
std::vector<std::shared_ptr<OfferConditionHandler>> OfferTrigger::Conditions() {
    std::vector<std::shared_ptr<OfferConditionHandler>> values;
    for (const auto& link : conditions)
        if (auto condition = link ? link->Value() : nullptr) values.push_back(std::move(condition));
    return values;
}

// The shared pointers keep the listeners alive while the caller walks the list.
std::vector<std::shared_ptr<OfferTriggerListener>> OfferTrigger::GetListeners() {
    std::vector<std::shared_ptr<OfferTriggerListener>> listeners;
    if (auto handler = AppearHandler()) listeners.push_back(handler);
    for (auto& condition : Conditions()) listeners.push_back(condition);
    return listeners;
}

// `duration` counts only with `limited` set. `repeatAfterTime` is used after an expiry if `repeat`
// is set, and after a purchase unless `retireAfterPurchase` is set.
void OfferTrigger::Describe(platform::json::RecordBuilder<OfferTrigger>& record) {
    record.Base<platform::DataAsset>()
        .Mark(marks::PrewarmAsset)
        .Field("offer", &OfferTrigger::offer)
        .Field("minTimeSinceFirstSession", &OfferTrigger::minTimeSinceFirstSession)
        .Field("appearHandler", &OfferTrigger::appearHandler)
        .Field("conditions", &OfferTrigger::conditions)
        .Field("limited", &OfferTrigger::limited)
        .Field("duration", &OfferTrigger::duration)
        .Field("repeat", &OfferTrigger::repeat)
        .Field("repeatAfterTime", &OfferTrigger::repeatAfterTime)
        .Field("retireAfterPurchase", &OfferTrigger::retireAfterPurchase)
        .Field("showOfferWindowOnTrigger", &OfferTrigger::showOfferWindowOnTrigger);
}

}  // namespace qorvane::core::shareddata::shop::offersystem
