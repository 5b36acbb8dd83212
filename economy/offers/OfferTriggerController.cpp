/*
 * Moves each offer trigger through its life: scheduled, active, then scheduled again or retired,
 * with these lists held in `state`. StartUp waits for the app's modules, connects to purchases and
 * the clock, and sets up the configured triggers. From then on Tick, appear handlers and
 * transactions drive the changes; entries join the active list in TryTriggerOffer and leave it
 * through RemoveActive. Events run handlers that may fire further offers while a method is still
 * at work, so the order of steps and the index checks matter.
 */
#include "economy/offers/OfferTriggerController.h"

#include "economy/core/EconomyLookups.h"
#include "platform/base/Checked.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"

namespace qorvane::core {

using vantor::core::Link;

// `timestamp` is the due time in the scheduled list and the expiry in the active list.
void OfferTriggerController::OfferTriggerState::Describe(platform::json::RecordBuilder<OfferTriggerState>& record) {
    record.Field("trigger", &OfferTriggerState::trigger).Field("timestamp", &OfferTriggerState::timestamp);
}

void OfferTriggerController::OffersState::Describe(platform::json::RecordBuilder<OffersState>& record) {
    record.Field("firstSessionTimestamp", &OffersState::firstSessionTimestamp)
        .Field("scheduledTriggers", &OffersState::scheduledTriggers)
        .Field("activeTriggers", &OffersState::activeTriggers)
        .Field("retiredTriggers", &OffersState::retiredTriggers);
}

OfferTriggerController::OfferTriggerController(IShopManager& owner, std::vector<TriggerLink> links,
                                               vantor::core::ISaveStorage* saveStorage)
    : shop(owner), configured(std::move(links)), storage(saveStorage) {
    // The first session is dated when a record is created, so without storage each new controller
    // starts a new first session.
    auto fresh = [] {
        auto created = std::make_shared<OffersState>();
        created->firstSessionTimestamp = EconomyLookups::Now();
        return created;
    };
    if (storage) {
        producerToken = storage->RegisterState<OffersState>(
            state, [this] { return state; }, fresh);
    } else {
        state = fresh();
    }
    // The other methods use `state` without a null check, so it must be set before the constructor
    // ends.
    if (!state) state = fresh();
    // The callback may run after the controller is gone; the weak pointer to `alive` then has
    // expired and `this` is not touched.
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized,
                                           [weak = std::weak_ptr<bool>(alive), this] {
                                               if (!weak.expired()) StartUp();
                                           });
}

// Both callbacks capture `this` and must be removed. The clock token is still unset if StartUp has
// not run.
OfferTriggerController::~OfferTriggerController() {
    if (storage && producerToken) storage->RemoveOnBeforeSave(producerToken);
    if (tickToken) EconomyLookups::RemoveOnClockTick(tickToken);
}

void OfferTriggerController::StartUp() {
    if (startedUp) return;
    startedUp = true;
    // Connected before the triggers are set up, because an instant handler can fire its offer
    // inside the loop below.
    transactionConnection = shop.OnTransactionCompleted().Connect(
        [this](const IShopManager::ItemLink& item, TransactionResult result) { OnTransaction(item, result); });
    tickToken = EconomyLookups::AddOnClockTick([this](int64_t now) { Tick(now); });
    triggers = configured;
    for (const auto& link : triggers) InitTrigger(link);
}

void OfferTriggerController::InitTrigger(const TriggerLink& link) {
    if (!link) return;
    for (const auto& retired : state->retiredTriggers)
        if (Link::AreEqual(retired, link)) return;
    auto trigger = link->Value();
    if (!trigger) {
        platform::Log::Error("Offer trigger not loaded: " + link->ToString());
        return;
    }
    // Conditions come first: the handler may fire at once, and TryTriggerOffer asks them.
    for (auto& condition : trigger->Conditions()) condition->Init(shop);
    auto handler = trigger->AppearHandler();
    if (!handler) {
        // A first session at 1000 and a minimum of 600 seconds give 1600. Saturating keeps a huge
        // duration from wrapping round to a time in the past.
        TrySchedule(link, platform::SaturatingAdd<int64_t>(state->firstSessionTimestamp,
                                                           trigger->minTimeSinceFirstSession.seconds));
        return;
    }
    handler->Init(shop);
    // Init may have raised the signal before the connection below exists, so the current value is
    // read once directly.
    if (handler->ShouldBeOffered().Value()) TryTriggerOffer(link);
    appearConnections.push_back(handler->ShouldBeOffered().ConnectOnValueChanged([this, link](bool offered) {
        if (offered) TryTriggerOffer(link);
    }));
}

// An entry already scheduled keeps its time, so setting the trigger up again at a later start does
// not move a saved due time.
void OfferTriggerController::TrySchedule(const TriggerLink& link, int64_t time) {
    for (const auto& entry : state->scheduledTriggers)
        if (entry && Link::AreEqual(entry->trigger, link)) return;
    platform::Log::Info(link->ToString() + " Scheduled");
    auto entry = std::make_shared<OfferTriggerState>();
    entry->trigger = link;
    entry->timestamp = time;
    state->scheduledTriggers.push_back(std::move(entry));
}

// Returns false, with the lists unchanged, when the asset is not loaded or a condition fails; Tick
// then leaves the entry scheduled and tries again on the next tick.
bool OfferTriggerController::TryTriggerOffer(const TriggerLink& link) {
    auto trigger = link ? link->Value() : nullptr;
    if (!trigger) return false;
    for (auto& condition : trigger->Conditions())
        if (!condition->AreConditionsMet()) return false;
    for (auto& listener : trigger->GetListeners()) listener->OnOfferTriggered(*trigger);
    // At 1000 with a duration of 3600 the expiry is 4600; an unlimited offer gets -1.
    const int64_t expiry =
        trigger->limited ? platform::SaturatingAdd<int64_t>(EconomyLookups::Now(), trigger->duration.seconds) : -1;
    bool present = false;
    for (const auto& entry : state->activeTriggers)
        if (entry && Link::AreEqual(entry->trigger, link)) present = true;
    // A trigger that is already active keeps its entry and earlier expiry, though the event still
    // carries the newly computed one.
    if (!present) {
        auto entry = std::make_shared<OfferTriggerState>();
        entry->trigger = link;
        entry->timestamp = expiry;
        state->activeTriggers.push_back(std::move(entry));
    }
    onOfferTriggered.Raise(link, expiry);
    platform::Log::Info(link->ToString() + " triggered");
    if (trigger->showOfferWindowOnTrigger) windowShowQueue.push_back(link);
    return true;
}

// Expiries run first, so a place they free counts for ActiveOffersCondition in the same tick, and
// a repeat with no delay can fire again at once.
void OfferTriggerController::Tick(int64_t now) {
    auto& active = state->activeTriggers;
    for (size_t i = active.size(); i-- > 0;) {
        // Expire and its listeners can shorten the list during the walk, so the index is checked
        // again before use.
        if (i >= active.size()) continue;
        // The copied pointer keeps the entry alive: Expire receives its `trigger` by reference and
        // erases the entry from the list.
        auto entry = active[i];
        // An expiry equal to `now` has passed. The test for -1 is needed because -1 is below any
        // current time.
        if (entry && entry->timestamp != -1 && entry->timestamp <= now) Expire(entry->trigger, now);
    }
    auto& scheduled = state->scheduledTriggers;
    for (size_t i = scheduled.size(); i-- > 0;) {
        if (i >= scheduled.size()) continue;
        auto entry = scheduled[i];
        if (!entry || entry->timestamp > now) continue;
        if (TryTriggerOffer(entry->trigger)) {
            // The walk may have moved entries: remove this one where it is now.
            for (size_t j = 0; j < scheduled.size(); ++j)
                if (scheduled[j] == entry) {
                    scheduled.erase(scheduled.begin() + std::ptrdiff_t(j));
                    break;
                }
        }
    }
}

void OfferTriggerController::RemoveActive(const TriggerLink& link) {
    auto& active = state->activeTriggers;
    std::erase_if(active, [&](const std::shared_ptr<OfferTriggerState>& entry) {
        return !entry || Link::AreEqual(entry->trigger, link);
    });
}

// The entry is removed before the event, so listeners already find the offer inactive; scheduling
// or retiring follows once they have run.
void OfferTriggerController::Expire(const TriggerLink& link, int64_t now) {
    platform::Log::Info(link->ToString() + " Expired");
    RemoveActive(link);
    onOfferExpired.Raise(link);
    auto trigger = link->Value();
    if (trigger && trigger->repeat)
        TrySchedule(link, platform::SaturatingAdd<int64_t>(now, trigger->repeatAfterTime.seconds));
    else
        Retire(link);
}

void OfferTriggerController::Retire(const TriggerLink& link) {
    platform::Log::Info(link->ToString() + " retired");
    // InitTrigger skips the triggers in this list.
    state->retiredTriggers.push_back(link);
}

void OfferTriggerController::OnTransaction(const IShopManager::ItemLink& item, TransactionResult result) {
    if (result != TransactionResult::Success) return;
    TriggerLink link;
    std::shared_ptr<OfferTrigger> trigger;
    // The first configured trigger whose offer matches the item is taken; a purchase that matches
    // none changes nothing.
    for (const auto& candidate : triggers) {
        auto value = candidate ? candidate->Value() : nullptr;
        if (value && Link::AreEqual(value->offer, item)) {
            link = candidate;
            trigger = value;
            break;
        }
    }
    if (!trigger) return;
    RemoveActive(link);
    onOfferExpired.Raise(link);
    if (trigger->retireAfterPurchase)
        Retire(link);
    else
        TrySchedule(link, platform::SaturatingAdd<int64_t>(EconomyLookups::Now(), trigger->repeatAfterTime.seconds));
    // Told last, when the lists already show the trigger as scheduled or retired.
    for (auto& listener : trigger->GetListeners()) listener->OnOfferPurchased(*trigger);
}

std::vector<std::pair<IOfferTriggerController::OfferLink, int64_t>> OfferTriggerController::GetActiveOffers() {
    std::vector<std::pair<OfferLink, int64_t>> offers;
    for (const auto& entry : state->activeTriggers) {
        if (!entry) continue;
        auto trigger = entry->trigger ? entry->trigger->Value() : nullptr;
        // An entry whose trigger is not loaded is still reported, with a null offer.
        offers.emplace_back(trigger ? trigger->offer : nullptr, entry->timestamp);
    }
    return offers;
}

// An active offer without a time limit returns -1, which differs from the empty result for an
// inactive one.
std::optional<int64_t> OfferTriggerController::TryGetOfferState(const TriggerLink& trigger) {
    for (const auto& entry : state->activeTriggers)
        if (entry && Link::AreEqual(entry->trigger, trigger)) return entry->timestamp;
    return std::nullopt;
}

}  // namespace qorvane::core
