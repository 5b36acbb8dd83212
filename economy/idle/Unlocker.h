/*
 * Declares the settings, the saved record and the controller for one timed unlock. The usual path
 * is Locked, IsUnlocking, JustUnlocked and then Unlocked; with no wait configured, a paid Unlock
 * goes straight from Locked to JustUnlocked. The last step is left to the game, which calls
 * CompleteUnlock when it has shown or applied the result. Prices, durations and discounts come
 * from the shared config, while the status and the end of the wait belong to the record.
 */
#pragma once
// The lock of one unlockable thing: pay to start unlocking, wait (or pay to skip or shorten the
// wait), and the game completes the unlock once the wait is over. The record lives in the save
// storage under the thing's link and follows the economy's clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "assets/links/LinkTo.h"
#include "assets/links/PriceLink.h"
#include "assets/values/StatefulEvent.h"
#include "economy/idle/IdleContract.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {
class ISaveStorage;
}

namespace qorvane::idle {

// JustUnlocked means the wait is over but the game has not yet called CompleteUnlock, and it can
// be saved and loaded like the others. The values are written out and are not in the order of the
// steps, so do not compare them with less-than or greater-than.
enum class UnlockStatus : int32_t { Unlocked = 0, IsUnlocking = 1, Locked = 2, JustUnlocked = 3 };

class UnlockerConfig : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.UnlockerConfig";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    class TimeReduction {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.Idle.UnlockerConfig+TimeReduction";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        // How much one paid reduction takes off the wait. It can be bought repeatedly while time
        // is left, and the last one is cheaper when less than this remains.
        int64_t seconds = 0;
        std::shared_ptr<vantor::core::PriceLink> price;
        static void Describe(platform::json::RecordBuilder<TimeReduction>& record);
    };

    std::shared_ptr<vantor::core::PriceLink> price;
    std::shared_ptr<vantor::core::PriceLink> skipUnlockPrice;
    TimeReduction unlockTimeReduction;
    // In the same unit as the economy's clock, since it is added to Now(). 0 means no wait, and
    // Unlock then skips IsUnlocking.
    int64_t unlockDuration = 0;
    UnlockStatus defaultStatus = UnlockStatus::Locked;

    static void Describe(platform::json::RecordBuilder<UnlockerConfig>& record);
};

class UnlockerLink : public vantor::core::LinkTo<UnlockerConfig> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.UnlockerLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkTo::LinkTo;
    UnlockerLink() = default;
};

class IUnlocker {
public:
    virtual ~IUnlocker() = default;
    virtual std::shared_ptr<vantor::core::PriceLink> UnlockPrice() = 0;
    virtual std::shared_ptr<vantor::core::PriceLink> SkipUnlockPrice() = 0;
    virtual std::shared_ptr<vantor::core::PriceLink> ReduceUnlockTimePrice() = 0;
    virtual vantor::core::IStatefulEvent<UnlockStatus>& Status() = 0;
    virtual vantor::core::IPromisePtr<bool> Unlock() = 0;
    virtual vantor::core::IPromisePtr<bool> SkipUnlockWaitTime() = 0;
    virtual vantor::core::IPromisePtr<bool> ReduceUnlockWaitTime() = 0;
    virtual void CompleteUnlock() = 0;
    virtual int64_t GetTimeTillUnlock() = 0;
    virtual float GetTimeReductionDiscount() = 0;
    virtual float GetSkipUnlockDiscount() = 0;
    virtual float GetUnlockDiscount() = 0;
    virtual float UnlockTimeTotal() = 0;
    virtual int64_t UnlockTimeToReduce() = 0;
};

class Unlocker : public IUnlocker {
public:
    class State {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.Idle.Unlocker+State";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        UnlockStatus unlockStatus = UnlockStatus::Locked;
        // The clock time at which the wait ends; 0 in a new record. It has meaning only while the
        // status is IsUnlocking.
        int64_t unlockTimestamp = 0;
        static void Describe(platform::json::RecordBuilder<State>& record);
    };

    // Reads the record saved under `link` (a new one in the config's default status), follows the
    // clock and registers the record with the save storage; reads it again after every load.
    Unlocker(LinkPtr link, std::shared_ptr<UnlockerConfig> config, std::function<float()> discountHandler);
    ~Unlocker() override;
    // The clock, storage and status handlers capture this, so a copy would not be subscribed and
    // the handlers would still point at the original.
    Unlocker(const Unlocker&) = delete;
    Unlocker& operator=(const Unlocker&) = delete;

    // The config is dereferenced without a check here and in the getters below; the constructor
    // makes this possible by putting a default config in place of a null one.
    std::shared_ptr<vantor::core::PriceLink> UnlockPrice() override { return config->price; }
    std::shared_ptr<vantor::core::PriceLink> SkipUnlockPrice() override { return config->skipUnlockPrice; }
    std::shared_ptr<vantor::core::PriceLink> ReduceUnlockTimePrice() override {
        return config->unlockTimeReduction.price;
    }
    vantor::core::IStatefulEvent<UnlockStatus>& Status() override { return status; }
    vantor::core::IPromisePtr<bool> Unlock() override;
    vantor::core::IPromisePtr<bool> SkipUnlockWaitTime() override;
    vantor::core::IPromisePtr<bool> ReduceUnlockWaitTime() override;
    // Does not look at the current status, so it unlocks from any of them without payment or
    // waiting. Call it in response to JustUnlocked.
    void CompleteUnlock() override { status.SetValue(UnlockStatus::Unlocked); }
    int64_t GetTimeTillUnlock() override;
    float GetTimeReductionDiscount() override;
    // The served share of the wait; 1 when the config has no wait at all.
    float GetSkipUnlockDiscount() override;
    // 0 means full price, which is also the answer when no handler was given. The handler is asked
    // on each call, so a discount that changes over time is picked up at the moment of paying.
    float GetUnlockDiscount() override { return discount ? discount() : 0.0f; }
    float UnlockTimeTotal() override { return static_cast<float>(config->unlockDuration); }
    int64_t UnlockTimeToReduce() override { return config->unlockTimeReduction.seconds; }

    const std::shared_ptr<State>& CurrentState() const { return state; }

private:
    void Load();
    void OnTick();
    vantor::core::IPromisePtr<bool> PayThen(const std::shared_ptr<vantor::core::PriceLink>& price, float discount,
                                            std::function<void()> onPaid);

    LinkPtr link;
    std::shared_ptr<UnlockerConfig> config;
    std::function<float()> discount;
    std::shared_ptr<State> state;
    // Unlocked is just a placeholder: the constructor's Load sets the real status before anyone
    // outside can read it.
    vantor::core::StatefulEvent<UnlockStatus> status{UnlockStatus::Unlocked};
    // May be null. The unlocker then works from a record held in memory, and nothing is registered
    // for saving.
    vantor::core::ISaveStorage* storage = nullptr;
    // 0 means not registered. The destructor tests the save and load tokens for this, as they stay
    // 0 without a storage or a link.
    platform::SubscriptionToken tickToken = 0, saveToken = 0, loadToken = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::idle
