/*
 * Runs purchases, restores and subscription bonuses against one saved state object. Buy loads the
 * item, pays its price and on success calls CompletePurchase, the step RestorePurchases also uses
 * to record an item and grant its rewards. Subscription bonuses are not counted by a timer: they
 * are brought up to date whenever GetSubscriptionClaimData is called, from the calendar days since
 * the last stamp. GetInitPromise must run first to set up the configuration, the storage callbacks
 * and the loaded state. Callbacks that may arrive late hold a weak pointer to `alive` and check it
 * before using the manager.
 */
#include "economy/shop/ShopManager.h"

#include "economy/core/EconomyLookups.h"
#include "economy/prices/Prices.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Checked.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"

namespace qorvane::shopmanager {

using core::TransactionResult;
using core::shareddata::shop::RandomRewardShopItem;
using core::shareddata::shop::ShopItem;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Link;
using vantor::core::Promise;
namespace funds = core::shareddata::funds;

void ShopManager::PurchasedItem::Describe(platform::json::RecordBuilder<PurchasedItem>& record) {
    record.Field("item", &PurchasedItem::item).Field("amount", &PurchasedItem::amount);
}

void ShopManager::SubscriptionClaimData::Describe(platform::json::RecordBuilder<SubscriptionClaimData>& record) {
    record.Field("item", &SubscriptionClaimData::item)
        .Field("lastClaimTimestamp", &SubscriptionClaimData::lastClaimTimestamp)
        .Field("acumulatedBonusesAmount", &SubscriptionClaimData::acumulatedBonusesAmount);
}

void ShopManager::ShopManagerState::Describe(platform::json::RecordBuilder<ShopManagerState>& record) {
    record.Field("items", &ShopManagerState::items).Field("subscriptionClaims", &ShopManagerState::subscriptionClaims);
}

ShopManager::ShopManager() = default;
ShopManager::ShopManager(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}
// The storage callbacks capture `this`, so they have to be removed before the object goes. A
// second Unload does nothing more, because the first one clears registeredWith.
ShopManager::~ShopManager() { Unload(); }

// An override wins over the app's storage. The result is null when there is neither, so callers
// check it.
vantor::core::ISaveStorage* ShopManager::Storage() const {
    if (storageOverride) return storageOverride;
    return app ? app->Storage<vantor::core::ISaveStorage>() : nullptr;
}

// Only a found module is cached; a failed lookup is tried again on the next call.
std::shared_ptr<core::IInAppPurchaseManager> ShopManager::Iap() {
    if (!iap)
        iap = app ? app->GetModule<core::IInAppPurchaseManager>()
                  : core::EconomyLookups::Module<core::IInAppPurchaseManager>();
    return iap;
}

// The configuration comes first because the offer controller is built from its triggers. A missing
// one is replaced by an empty one, so the shop still starts.
IPromisePtr<> ShopManager::GetInitPromise() {
    config = GetModuleConfig<core::shareddata::shop::ShopConfig>();
    if (!config) {
        platform::Log::Error("ShopConfig not found: the shop has no restorable items and no offers");
        config = std::make_shared<core::shareddata::shop::ShopConfig>();
    }
    // A calendar that is already set is kept.
    if (!calendar) calendar = std::make_shared<core::LocalCalendar>();
    vantor::core::ISaveStorage* storage = Storage();
    offerTriggers =
        std::make_unique<core::OfferTriggerController>(*this,
                                                       std::vector<core::IOfferTriggerController::TriggerLink>(
                                                           config->offerTriggers.begin(), config->offerTriggers.end()),
                                                       storage);
    Iap();
    if (storage) {
        // Remembers the storage the callbacks were registered with, so that Unload removes them
        // from that same object even if Storage() would by then return another.
        registeredWith = storage;
        afterLoadToken = storage->AddOnAfterLoad([this] { LoadState(); });
        // Reads `state` at the time of the call, so it hands over the current object even after
        // LoadState has replaced it.
        producerToken = storage->RegisterState<ShopManagerState>([this] { return state; });
    }
    // Fills the state now, without waiting for an after-load callback.
    LoadState();
    // Restoring asks the store module, so it waits until the modules are initialized. The manager
    // may be gone by then, hence the weak pointer.
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized,
                                           [weak = std::weak_ptr<bool>(alive), this] {
                                               if (!weak.expired()) RestorePurchases();
                                           });
    return Promise<>::Resolved();
}

void ShopManager::Unload() {
    if (registeredWith) {
        registeredWith->RemoveOnBeforeSave(producerToken);
        registeredWith->RemoveOnAfterLoad(afterLoadToken);
        registeredWith = nullptr;
    }
    // The controller was built with a reference to this manager, so it is released while the
    // manager still exists.
    offerTriggers.reset();
}

// Replaces the whole state instead of merging into it. With no storage or no saved record it
// becomes an empty state, so it is never left null for FindRecord.
void ShopManager::LoadState() {
    std::shared_ptr<ShopManagerState> loaded;
    if (vantor::core::ISaveStorage* storage = Storage()) loaded = storage->Load<ShopManagerState>();
    state = loaded ? loaded : std::make_shared<ShopManagerState>();
}

// A null link rejects at once. Otherwise the outcome depends on the steps in order: load, roll
// check, price, payment. An item without a price ends in Error.
IPromisePtr<TransactionResult> ShopManager::Buy(const ItemLink& link) {
    auto result = Promise<TransactionResult>::Create();
    if (!link) {
        result->Reject(std::make_exception_ptr(platform::NotFoundException("Link doesn't have any value: null")));
        return result;
    }
    // Settles the promise, then raises the event; on the next frame when still inside this call.
    auto inside = std::make_shared<bool>(true);
    // Load and payment may finish before Buy returns, when the caller has no promise to listen to
    // yet; settling then waits for the next frame. The flag is shared, not captured by reference,
    // because this lambda can outlive the call. Once Buy has cleared it, or when there is no
    // timer, settling is immediate.
    auto finish = [this, result, link, inside, weak = std::weak_ptr<bool>(alive)](TransactionResult outcome) {
        auto settle = [this, result, link, weak, outcome] {
            result->Resolve(outcome);
            // Checked after Resolve, since a handler of the promise may have destroyed the
            // manager.
            if (!weak.expired()) onTransactionCompleted.Raise(link, outcome);
        };
        vantor::core::ITimer* timer = *inside ? vantor::core::AppLookups::Timer() : nullptr;
        if (timer)
            timer->WaitForNextFrame()->Done(settle);
        else
            settle();
    };
    auto load = link->Load();
    load->Done([this, result, link, finish, weak = std::weak_ptr<bool>(alive)](const std::shared_ptr<ShopItem>& item) {
        // The manager is gone, so this settles the promise directly and touches no member.
        if (weak.expired()) return result->Resolve(TransactionResult::Error);
        try {
            if (!item)
                throw platform::InvalidOperationException("The asset at " + link->GetPath() + " is not a shop item");
            // Refused before any payment: without a roll GetAllRewards returns an empty list, and
            // the player would pay for nothing.
            if (auto random = std::dynamic_pointer_cast<RandomRewardShopItem>(item);
                random && !random->HasRolledReward()) {
                platform::Log::Error("Don't forget to Roll random reward before buying!");
                return finish(TransactionResult::Error);
            }
            if (!item->price) return finish(TransactionResult::Error);
            // Read before paying, because the payment itself can change the balance. It only names
            // the reason for a refusal: if the price was affordable the result is Error, otherwise
            // InsufficientFunds.
            const bool canAfford = item->price->CanAfford(0);
            auto paid = item->price->Pay(0);
            if (!paid) return finish(canAfford ? TransactionResult::Error : TransactionResult::InsufficientFunds);
            paid->Done([this, link, item, canAfford, finish, weak](bool done) {
                if (weak.expired()) return finish(TransactionResult::Error);
                if (done) {
                    // The price is already paid here, so an exception while recording or granting
                    // is logged and the result stays Success.
                    try {
                        CompletePurchase(link, *item);
                    } catch (...) {
                        platform::Log::Exception(std::current_exception());
                    }
                    finish(TransactionResult::Success);
                } else {
                    finish(canAfford ? TransactionResult::Error : TransactionResult::InsufficientFunds);
                }
            });
        } catch (...) {
            result->Reject(std::current_exception());
        }
    });
    // Rejections do not pass through finish, so they raise no transaction event.
    load->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
    *inside = false;
    return result;
}

// Compares links by AreEqual, not by pointer, so a stored copy matches the caller's link.
std::shared_ptr<ShopManager::PurchasedItem> ShopManager::FindRecord(const ItemLink& link) const {
    for (const auto& record : state->items)
        if (record && Link::AreEqual(record->item, link)) return record;
    return nullptr;
}

// Records and saves the purchase before granting, so the record does not depend on how the grants
// end. The item's own CompletePurchase runs last and does not wait for the grants it follows.
void ShopManager::CompletePurchase(const ItemLink& link, ShopItem& item) {
    auto record = FindRecord(link);
    if (!record) {
        record = std::make_shared<PurchasedItem>();
        // Stores a copy, so the saved state does not share the caller's link object.
        record->item = link->Copy<core::shareddata::shop::ShopItemLink>();
        state->items.push_back(record);
    }
    // Saturating, so a count at the limit stays there instead of wrapping to a negative number.
    record->amount = platform::SaturatingAdd(record->amount, 1);
    if (vantor::core::ISaveStorage* storage = Storage()) storage->Save<ShopManagerState>(state);
    for (const auto& reward : item.GetAllRewards()) core::shareddata::shop::Grant(reward);
    item.CompletePurchase();
}

// Covers listed items that are loaded and have a non-consumable price; others are skipped. The
// FindRecord check keeps rewards from being granted again on each start, and also stops a second
// equal link in the list, because the first one has just added a record.
void ShopManager::RestorePurchases() {
    auto store = Iap();
    if (!store || !config) return;
    for (const auto& link : config->restorableItems) {
        auto item = link ? link->Value() : nullptr;
        if (!item || !item->price) continue;
        auto price = std::dynamic_pointer_cast<funds::NonConsumablePrice>(item->price->Value());
        if (!price) continue;
        if (store->IsAlreadyPurchased(price->productId) && !FindRecord(link)) CompletePurchase(link, *item);
    }
}

bool ShopManager::IsPurchased(const ItemLink& link) {
    // A saved record answers first, so this works even while the item is not loaded.
    if (FindRecord(link)) return true;
    auto item = link ? link->Value() : nullptr;
    if (!item) return false;
    auto price = item->price ? item->price->Value() : nullptr;
    if (auto consumable = std::dynamic_pointer_cast<funds::ConsumablePrice>(price)) {
        auto store = Iap();
        return store && store->IsAlreadyPurchased(consumable->productId);
    }
    for (const auto& overlapping : item->GetOverlappingItems()) {
        auto other = overlapping ? overlapping->Value() : nullptr;
        auto otherPrice = other && other->price ? other->price->Value() : nullptr;
        if (std::dynamic_pointer_cast<funds::NonConsumablePrice>(otherPrice)) continue;
        // Recursive, so overlap lists must not lead back to an item that is still being checked.
        if (IsPurchased(overlapping)) return true;
    }
    return false;
}

// Decided by the type of the price, not of the item, and asked of the store on each call instead
// of being read from the saved state. A null link or an unloaded item also ends in the warning and
// false.
bool ShopManager::IsSubscribed(const ItemLink& link) {
    auto item = link ? link->Value() : nullptr;
    auto price = item && item->price ? item->price->Value() : nullptr;
    auto subscription = std::dynamic_pointer_cast<funds::SubscriptionPrice>(price);
    if (!subscription) {
        LogWarning((link ? link->GetPath() : std::string("null")) +
                   " is not a SubscriptionShopItem. Cannot be subscribed to");
        return false;
    }
    auto store = Iap();
    return store && store->IsSubscribed(subscription->productId);
}

std::string ShopManager::NowStamp() { return core::FormatLocalStamp(calendar->Now()); }

// A missing or unreadable stamp counts as one day, which gives a first bonus. If the clock was set
// back, from 3 May to 1 May, the difference of -2 becomes 0 and takes nothing away.
int64_t ShopManager::DaysSince(const std::optional<std::string>& stamp) {
    auto parsed = stamp ? core::ParseLocalStamp(*stamp) : std::nullopt;
    if (!parsed) return 1;
    return std::max<int64_t>(0, core::CalendarDaysBetween(*parsed, calendar->Now()));
}

// Not a plain read: it adds the bonuses due and moves the stamp to now. With 2 bonuses stamped 1
// May, a call on 4 May gives 2 + 3 = 5; further calls that day add 0. While not subscribed, amount
// and stamp stay as they are. The link must not be null when a new record is needed, since it is
// copied.
std::shared_ptr<ShopManager::SubscriptionClaimData> ShopManager::GetSubscriptionClaimData(const ItemLink& link) {
    if (!calendar) calendar = std::make_shared<core::LocalCalendar>();
    for (const auto& record : state->subscriptionClaims) {
        if (!record || !Link::AreEqual(record->item, link)) continue;
        if (IsSubscribed(link)) {
            // Capped before the cast to int, so a very old stamp cannot overflow it.
            const int64_t days = std::min<int64_t>(DaysSince(record->lastClaimTimestamp), INT32_MAX);
            record->acumulatedBonusesAmount = platform::SaturatingAdd(record->acumulatedBonusesAmount, int(days));
            record->lastClaimTimestamp = NowStamp();
        }
        return record;
    }
    auto record = std::make_shared<SubscriptionClaimData>();
    record->item = link->Copy<core::shareddata::shop::ShopItemLink>();
    record->acumulatedBonusesAmount = 1;
    // A subscriber starts with one bonus for today. Anyone else starts at 0 without a stamp, and
    // DaysSince then counts one day on the first call after subscribing.
    if (IsSubscribed(link))
        record->lastClaimTimestamp = NowStamp();
    else
        record->acumulatedBonusesAmount = 0;
    state->subscriptionClaims.push_back(record);
    return record;
}

// Does nothing unless the item is loaded and is a SubscriptionShopItem. Fetching the record first
// brings the amount up to today, so the claim covers all days due.
void ShopManager::ClaimSubscriptionBonus(const ItemLink& link) {
    auto item = std::dynamic_pointer_cast<SubscriptionShopItem>(link ? link->Value() : nullptr);
    if (!item) return;
    auto record = GetSubscriptionClaimData(link);
    if (record->acumulatedBonusesAmount <= 0) return;
    record->lastClaimTimestamp = NowStamp();
    item->AddSubscriptionReward(record->acumulatedBonusesAmount);
    // Clears every record equal to the link, duplicates included; a second claim on the same day
    // then finds 0 and stops.
    for (const auto& other : state->subscriptionClaims)
        if (other && Link::AreEqual(other->item, link)) other->acumulatedBonusesAmount = 0;
}

bool ShopManager::CanClaimSubscriptionBonus(const ItemLink& link) {
    // The order matters: IsSubscribed is false for a null link, so the record is never looked up
    // for one, and no record is created for an item without a subscription.
    return IsSubscribed(link) && GetSubscriptionClaimData(link)->acumulatedBonusesAmount > 0;
}

// The null check protects the link copy made for a new record. Asking for the amount can itself
// create that record or add the days due.
int ShopManager::GetSubscriptionBonusesAmount(const ItemLink& link) {
    if (!link) return 0;
    return GetSubscriptionClaimData(link)->acumulatedBonusesAmount;
}

// Bonuses accrue by calendar date, so the next one is due at local midnight, not 24 hours after
// the last claim. Creating the calendar here lets this work before initialization.
int64_t ShopManager::GetSecondsTillNextSubscriptionBonus() {
    if (!calendar) calendar = std::make_shared<core::LocalCalendar>();
    return calendar->SecondsTillNextMidnight();
}

// Empty until GetInitPromise has set the configuration. The range constructor converts each link
// to the interface's link type.
std::vector<core::IOfferTriggerController::TriggerLink> ShopManager::GetOfferTriggers() {
    if (!config) return {};
    return {config->offerTriggers.begin(), config->offerTriggers.end()};
}

// Declares the store and save modules as dependencies because initialization looks up both. The
// factory passes the configuration link to the constructor that GetModuleConfig later relies on.
void ShopManager::Describe(platform::json::RecordBuilder<ShopManager>& record) {
    record.Base<vantor::core::Module>()
        .Interface<IShopManager>()
        .Mark(vantor::core::DependsOnModules::Key,
              vantor::core::DependsOnModules::Of<qorvane::core::IInAppPurchaseManager, vantor::core::ISaveStorage>())
        .Mark(vantor::core::ModuleMarks::Configurable,
              std::string(qorvane::core::shareddata::shop::ShopConfig::kTypeName))
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& config) {
                return std::make_shared<ShopManager>(config);
            });
}

}  // namespace qorvane::shopmanager

namespace qorvane::core::shareddata::shop {

// Both lists hold links, so the configuration refers to items and offer triggers without
// containing them.
void ShopConfig::Describe(platform::json::RecordBuilder<ShopConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("restorableItems", &ShopConfig::restorableItems)
        .Field("offerTriggers", &ShopConfig::offerTriggers);
}

}  // namespace qorvane::core::shareddata::shop
