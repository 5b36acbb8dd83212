/*
 * Implements three ways to pay for a skin: withdrawing a currency at a price that grows with each
 * purchase, watching a number of rewarded ads, and a message-only supplier that never pays. Supply
 * answers with a promise of a bool, true meaning paid; handing over the skin is left to the
 * caller. The currency and ad suppliers keep their progress in records that are registered with
 * the current save storage on first use and again when that storage changes. Each currency asset
 * has its own record, while the ad assets share one.
 */
#include "meta/skins/SkinSuppliers.h"

#include "assets/links/LinkMarks.h"
#include "economy/core/ScriptableController.h"
#include "kernel/promises/Promise.h"
#include "meta/skins/SkinLookups.h"
#include "platform/base/Log.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/json/RecordBuilder.h"
#include "services/ads/AdsAvailability.h"

namespace qorvane::skinmanager {

using shareddata::skins::SkinLinkPtr;
using vantor::core::BigNumber;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

namespace {

// Lets the ButtonPrefab methods return the empty link instead of null when no prefab is set.
std::shared_ptr<vantor::core::ViewLink> OrEmpty(const std::shared_ptr<vantor::core::ViewLink>& link) {
    return link ? link : vantor::core::ViewLink::Empty();
}

// Compares by path, since two link objects can name the same skin. Two null links are the same; a
// null and a non-null one are not.
bool SameSkin(const SkinLinkPtr& a, const SkinLinkPtr& b) {
    if (!a || !b) return !a && !b;
    return a->GetPath() == b->GetPath();
}

}  // namespace

// ---- FundsSkinSupplier ----

FundsSkinSupplier::~FundsSkinSupplier() { Unregister(); }

// Calls the remembered storage only if it is still the current one, because the pointer does not
// own it and an earlier storage may already be destroyed. The pointer is cleared either way, so
// calling this twice is harmless.
void FundsSkinSupplier::Unregister() {
    if (registeredWith_ && registeredWith_ == vantor::core::CurrentSaveStorage())
        registeredWith_->RemoveOnBeforeSave(producerToken_);
    registeredWith_ = nullptr;
}

// Gives the purchase record, registering it with the save storage when needed. Callers dereference
// the result at once, so it must never be null. Code here should reach the record through this
// method rather than through state_, which may be unset or tied to an earlier storage.
const std::shared_ptr<FundsSkinSupplier::SupplierState>& FundsSkinSupplier::State() {
    vantor::core::ISaveStorage* storage = vantor::core::CurrentSaveStorage();
    // Also holds when there is no storage and none was registered, so the warning below is not
    // repeated on each call.
    if (state_ && storage == registeredWith_) return state_;
    std::shared_ptr<vantor::core::ILink> ownLink = GetLink();
    if (storage && ownLink) {
        Unregister();
        // The producer captures a bare this, which is why the destructor has to unregister. It
        // reads state_ at the time of saving, so it hands over the record in use then.
        producerToken_ = storage->RegisterState<SupplierState>(state_, *ownLink, [this] { return state_; });
        registeredWith_ = storage;
    } else if (!state_) {
        platform::Log::Warning("Skin supplier " + (ownLink ? ownLink->GetPath() : std::string("without a link")) +
                               " has no save storage: its price is not kept");
    }
    // Covers both a missing storage and a registration that left the record null.
    if (!state_) state_ = std::make_shared<SupplierState>();
    return state_;
}

// Grows linearly with the purchases made: price 100 with priceIncrease 50 costs 100 at first and
// 250 after three purchases.
BigNumber FundsSkinSupplier::Price() { return price + priceIncrease * BigNumber(State()->skinsSupplied); }

std::shared_ptr<core::IFundsSource> FundsSkinSupplier::Source() const {
    return source && !source->IsEmpty() ? source->Value() : nullptr;
}

IPromisePtr<bool> FundsSkinSupplier::Supply(const SkinLinkPtr& /*skinLink*/) {
    auto funds = Source();
    if (!funds) {
        platform::Log::Error("Skin supplier has no currency: cannot supply");
        return Promise<bool>::Resolved(false);
    }
    auto result = Promise<bool>::Create();
    // Weak, so a pending withdrawal does not keep the supplier alive. If it is gone, the count is
    // not raised but the caller still learns that the payment succeeded.
    std::weak_ptr<FundsSkinSupplier> self = std::dynamic_pointer_cast<FundsSkinSupplier>(shared_from_this());
    funds->Withdraw(Price())->Then(
        [self, result](bool withdrawn) {
            // The count goes up before the promise resolves, so a listener that asks for the price
            // already gets the next one.
            if (withdrawn)
                if (auto supplier = self.lock()) supplier->State()->skinsSupplied += 1;
            result->Resolve(withdrawn);
        },
        [result](const std::exception_ptr& error) { result->Reject(error); });
    // A failed withdrawal rejects this promise, whereas a refused one resolves it with false.
    return result;
}

bool FundsSkinSupplier::IsAvailable() {
    auto funds = Source();
    // Having exactly the price is enough.
    return funds && funds->Amount().Value() >= Price();
}

bool FundsSkinSupplier::IsAvailable(std::string& errorKey) {
    if (IsAvailable()) {
        errorKey.clear();
        return true;
    }
    errorKey = "not_enough_funds";
    return false;
}

std::string FundsSkinSupplier::GetDescription(const SkinLinkPtr& /*skinLink*/) { return Price().ToString(); }

std::string FundsSkinSupplier::GetCommonDescription() { return SkinLookups::Text(buyTextKey); }

std::shared_ptr<vantor::core::SpriteLink> FundsSkinSupplier::Icon() {
    auto funds = Source();
    return funds ? funds->Icon() : nullptr;
}

std::shared_ptr<vantor::core::ViewLink> FundsSkinSupplier::ButtonPrefab() { return OrEmpty(button); }

void FundsSkinSupplier::OnAppReloaded() {
    LinkedDataAsset::OnAppReloaded();
    // Unregisters before the record is dropped, so the old producer is not left registered with a
    // null state. The next State() call registers anew.
    Unregister();
    state_ = nullptr;
}

void FundsSkinSupplier::SupplierState::Describe(platform::json::RecordBuilder<SupplierState>& record) {
    // Only the count is stored; the price is worked out from it, so changed price settings also
    // apply to purchases already counted.
    record.Field("skinsSupplied", &SupplierState::skinsSupplied);
}

void FundsSkinSupplier::Describe(platform::json::RecordBuilder<FundsSkinSupplier>& record) {
    record.Base<platform::DataAsset>()
        .Interface<core::ISkinSupplier>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("buyTextKey", &FundsSkinSupplier::buyTextKey)
        .Field("price", &FundsSkinSupplier::price)
        .Field("priceIncrease", &FundsSkinSupplier::priceIncrease)
        .Field("source", &FundsSkinSupplier::source)
        .Field("button", &FundsSkinSupplier::button);
}

// ---- RewardedAdSkinSupplier ----

namespace {

// One record for every rewarded-ad supplier asset, and the skin-less counter (memory only).
struct SharedAdData {
    // An ad watched through one supplier asset also counts for the others, each of which compares
    // the counter with its own targetAdsAmount.
    std::shared_ptr<RewardedAdSkinSupplier::SupplierData> data;
    vantor::core::ISaveStorage* registeredWith = nullptr;
    platform::SubscriptionToken token{};
    RewardedAdSkinSupplier::AdCounter zero;
};

SharedAdData& Shared() {
    static SharedAdData shared;
    return shared;
}

}  // namespace

// The shared counterpart of the currency supplier's State(): the record is kept while the storage
// stays the same and registered again when it changes. The result is never null.
const std::shared_ptr<RewardedAdSkinSupplier::SupplierData>& RewardedAdSkinSupplier::Data() {
    SharedAdData& shared = Shared();
    vantor::core::ISaveStorage* storage = vantor::core::CurrentSaveStorage();
    if (shared.data && storage == shared.registeredWith) return shared.data;
    if (storage) {
        if (shared.registeredWith == storage) storage->RemoveOnBeforeSave(shared.token);
        // The producer captures nothing and looks the record up when saving, so no single supplier
        // asset has to stay alive for it.
        shared.token = storage->RegisterState<SupplierData>(shared.data, [] { return Shared().data; });
        shared.registeredWith = storage;
    }
    if (!shared.data) shared.data = std::make_shared<SupplierData>();
    return shared.data;
}

void RewardedAdSkinSupplier::ForgetSharedData() {
    SharedAdData& shared = Shared();
    if (shared.registeredWith && shared.registeredWith == vantor::core::CurrentSaveStorage())
        shared.registeredWith->RemoveOnBeforeSave(shared.token);
    // Resets the skin-less counter too, along with the record and its registration.
    shared = SharedAdData{};
}

// Finds the skin's counter or adds one, so even a question about progress creates an entry. The
// counters are held by pointer, so a returned reference survives growth of the list, but not
// replacement of the whole record; do not keep it across an ad.
RewardedAdSkinSupplier::AdCounter& RewardedAdSkinSupplier::CounterOf(const SkinLinkPtr& skin) {
    if (!skin || skin->IsEmpty()) return Shared().zero;
    const std::shared_ptr<SupplierData>& data = Data();
    for (auto& counter : data->counters)
        if (counter && SameSkin(counter->skin, skin)) return *counter;
    auto counter = std::make_shared<AdCounter>();
    counter->skin = skin;
    data->counters.push_back(counter);
    return *counter;
}

std::pair<int, int> RewardedAdSkinSupplier::GetSupplyProgress(const SkinLinkPtr& skin) {
    return {CounterOf(skin).adsWatched, targetAdsAmount};
}

// Each call shows at most one ad and resolves true only when the target is reached. With a target
// of 2, the first ad moves the counter from 0 to 1 and resolves false, the second moves it to 2
// and resolves true.
IPromisePtr<bool> RewardedAdSkinSupplier::Supply(const SkinLinkPtr& skinLink) {
    const bool skinless = !skinLink || skinLink->IsEmpty();
    AdCounter& counter = CounterOf(skinLink);
    if (targetAdsAmount > 0 && counter.adsWatched >= targetAdsAmount) {
        // Only the skin-less counter starts over, since it pays for one random skin after another.
        // A skin's own counter stays at the target, so asking again for that skin resolves true
        // without an ad.
        if (skinless) counter.adsWatched = 0;
        return Promise<bool>::Resolved(true);
    }
    vantor::core::IApp* app = core::EconomyLookups::App();
    if (!core::AdsAvailability::Wrapper(app)) return Promise<bool>::Resolved(false);

    auto result = Promise<bool>::Create();
    // Fixed when the ad starts, so the result is judged by the target that applied then.
    const int target = targetAdsAmount;
    // Counters are found again when the ad ends: the shared record may have been read anew.
    core::AdsAvailability::ShowRewardedAd(app, std::string(kPlacement), true)
        ->Then(
            [this, skinLink, skinless, target, result,
             alive = std::weak_ptr<platform::Asset>(shared_from_this())](bool rewarded) {
                // The expiry check has to come before CounterOf, because the callback holds only a
                // bare this and a weak pointer.
                if (!rewarded || alive.expired()) {
                    result->Resolve(false);
                    return;
                }
                AdCounter& watched = CounterOf(skinLink);
                watched.adsWatched += 1;
                // A target of 0 or less skips the early check above, so one ad is still shown and
                // then pays.
                const bool paid = watched.adsWatched >= target;
                if (skinless && paid) watched.adsWatched = 0;
                result->Resolve(paid);
            },
            [result](const std::exception_ptr&) { result->Resolve(false); });
    return result;
}

// Tells two cases apart for the tooltip: no ads manager at all, and a manager whose rewarded ad is
// not loaded yet.
bool RewardedAdSkinSupplier::IsAvailable(std::string& errorKey) {
    auto manager = core::AdsAvailability::Manager(core::EconomyLookups::App());
    if (!manager) {
        errorKey = "not_available";
        return false;
    }
    if (manager->IsRewardedReady()) {
        errorKey.clear();
        return true;
    }
    errorKey = "ad_not_ready";
    return false;
}

bool RewardedAdSkinSupplier::IsAvailable() {
    std::string ignored;
    return IsAvailable(ignored);
}

std::string RewardedAdSkinSupplier::GetDescription(const SkinLinkPtr& skinLink) {
    // Progress is shown only for a known skin that needs at least two ads; one of three watched
    // gives "1/3".
    if (targetAdsAmount < 2 || !skinLink || skinLink->IsEmpty()) return SkinLookups::Text("watch_ad");
    const std::string progress = std::to_string(CounterOf(skinLink).adsWatched) + "/" + std::to_string(targetAdsAmount);
    return SkinLookups::Text("watch_ad_progress", {progress});
}

std::string RewardedAdSkinSupplier::GetCommonDescription() { return SkinLookups::Text("watch_ad"); }

std::shared_ptr<vantor::core::ViewLink> RewardedAdSkinSupplier::ButtonPrefab() { return OrEmpty(button); }

void RewardedAdSkinSupplier::AdCounter::Describe(platform::json::RecordBuilder<AdCounter>& record) {
    record.Field("skin", &AdCounter::skin).Field("adsWatched", &AdCounter::adsWatched);
}

void RewardedAdSkinSupplier::SupplierData::Describe(platform::json::RecordBuilder<SupplierData>& record) {
    // The skin-less counter is not part of this record, so its progress is lost when the process
    // ends.
    record.Field("counters", &SupplierData::counters);
}

void RewardedAdSkinSupplier::Describe(platform::json::RecordBuilder<RewardedAdSkinSupplier>& record) {
    record.Base<platform::DataAsset>()
        .Interface<core::ISkinSupplier>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("targetAdsAmount", &RewardedAdSkinSupplier::targetAdsAmount)
        .Field("adIcon", &RewardedAdSkinSupplier::adIcon)
        .Field("button", &RewardedAdSkinSupplier::button);
}

// ---- ManualSkinSupplier ----

IPromisePtr<bool> ManualSkinSupplier::Supply(const SkinLinkPtr& /*skinLink*/) { return Promise<bool>::Resolved(false); }

std::string ManualSkinSupplier::GetDescription(const SkinLinkPtr& /*skinLink*/) {
    return SkinLookups::Text(messageKey);
}

std::string ManualSkinSupplier::GetCommonDescription() { return SkinLookups::Text(messageKey); }

std::shared_ptr<vantor::core::ViewLink> ManualSkinSupplier::ButtonPrefab() { return OrEmpty(messagePrefab); }

void ManualSkinSupplier::Describe(platform::json::RecordBuilder<ManualSkinSupplier>& record) {
    record.Base<platform::DataAsset>()
        .Interface<core::ISkinSupplier>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("messageKey", &ManualSkinSupplier::messageKey)
        .Field("messagePrefab", &ManualSkinSupplier::messagePrefab)
        .Field("icon", &ManualSkinSupplier::icon);
}

}  // namespace qorvane::skinmanager
