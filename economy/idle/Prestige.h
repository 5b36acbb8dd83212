/*
 * Runs a prestige upgrade from payment to the game's reset and tells listeners about it. The
 * settings hold the ladder, the state holds the saved level, and that level is used directly as an
 * index into the ladder. UpgradePrestige chains two asynchronous steps, the payment and then the
 * derived class's ProcessUpgrade, before it raises the change event and refreshes availability. A
 * derived class supplies the reset and may override the availability rule. Since the promises can
 * settle after the controller is gone, their callbacks check a shared flag before they touch it.
 */
#pragma once
// The prestige ladder: pay the next rung's price, the level rises by one, the game performs its
// reset (ProcessUpgrade), and the rung's multiplier becomes the current one.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "assets/helpers/IDeepCopy.h"
#include "assets/links/PriceLink.h"
#include "assets/links/ViewLink.h"
#include "assets/values/StatefulEvent.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::idle {

class PrestigeSettings {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.PrestigeSettings";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    class PresigeLevel {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.Idle.PrestigeSettings+PresigeLevel";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        // What it costs to reach this rung. A null price blocks the rung: UpgradePrestige resolves
        // to false there instead of treating it as free.
        std::shared_ptr<vantor::core::PriceLink> price;
        float multiplier = 1.0f;
        static void Describe(platform::json::RecordBuilder<PresigeLevel>& record);
    };

    // Indexed by level, so levels[0] is the rung a new player starts on. UpgradePrestige charges
    // from levels[1] upward when starting at level 0.
    std::vector<PresigeLevel> levels;
    std::shared_ptr<vantor::core::ViewLink> view;
    std::shared_ptr<vantor::core::PriceLink> basePrice;

    static void Describe(platform::json::RecordBuilder<PrestigeSettings>& record);
};

class PrestigeState : public vantor::core::IDeepCopy<PrestigeState> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.PrestigeState";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    int32_t level = 0;
    // Once set, this keeps ShouldBeShown true even while no upgrade is available.
    bool notifiedAboutAvailablePresitge = false;
    std::shared_ptr<PrestigeState> DeepCopy() const override { return std::make_shared<PrestigeState>(*this); }
    static void Describe(platform::json::RecordBuilder<PrestigeState>& record);
};

// A rung copied out of the settings, together with its index. The defaults also serve as the
// answer when there is no such rung, and a multiplier of 1 leaves a product unchanged.
struct PrestigeRung {
    float multiplier = 1.0f;
    std::shared_ptr<vantor::core::PriceLink> price;
    int32_t index = 0;
};

class IPrestigeController {
public:
    virtual ~IPrestigeController() = default;
    virtual PrestigeRung GetNextPrestige() = 0;
    virtual PrestigeRung GetCurrentPrestige() = 0;
    // The number of rungs, not the highest level: with 5 rungs the levels run from 0 to 4.
    virtual int32_t GetMaxLevel() = 0;
    virtual vantor::core::IPromisePtr<bool> UpgradePrestige() = 0;
    virtual vantor::core::IStatefulEvent<bool>& IsAvailable() = 0;
    virtual platform::Event<>& OnPrestigeChanged() = 0;
    virtual bool ShouldBeShown() = 0;
};

namespace detail {
PrestigeRung RungAt(const PrestigeSettings& settings, int64_t index);
}  // namespace detail

// T: the prestige state (PrestigeState or derived); S: the game's own state, kept for derived classes.
template <typename T, typename S>
class PrestigeController : public IPrestigeController {
public:
    // Both states are shared with the owner, so a raised level shows up in the owner's data at
    // once; the settings are held as the controller's own copy.
    PrestigeController(std::shared_ptr<T> prestigeState, std::shared_ptr<S> ownerState, PrestigeSettings config)
        : prestige(std::move(prestigeState)), state(std::move(ownerState)), settings(std::move(config)) {}
    // Pending callbacks hold their own reference to the flag, so they can still read it after the
    // controller's memory is gone.
    ~PrestigeController() override { *alive = false; }
    // A copy would share the alive flag, and destroying one controller would then mark the other
    // as gone too.
    PrestigeController(const PrestigeController&) = delete;
    PrestigeController& operator=(const PrestigeController&) = delete;

    // The rung above the current one; the last rung at the top; (1, no price, 0) without rungs.
    PrestigeRung GetNextPrestige() override {
        // With 3 rungs, level 0 gives index 1 and level 2 gives index 2 again. Without rungs the
        // index is -1, which RungAt turns into the default rung. The signed count is what makes
        // that -1 possible.
        const int64_t count = static_cast<int64_t>(settings.levels.size());
        return detail::RungAt(settings, prestige->level + 1 < count ? prestige->level + 1 : count - 1);
    }
    PrestigeRung GetCurrentPrestige() override { return detail::RungAt(settings, prestige->level); }
    int32_t GetMaxLevel() override { return static_cast<int32_t>(settings.levels.size()); }

    // False without paying at the top rung. When the game's reset fails, the promise rejects with
    // that failure and the level stays raised (it was paid for).
    vantor::core::IPromisePtr<bool> UpgradePrestige() override {
        auto result = vantor::core::Promise<bool>::Create();
        const int64_t next = int64_t(prestige->level) + 1;
        // The bound is tested first, because the price lookup beside it would otherwise read past
        // the end of the vector.
        if (next >= GetMaxLevel() || !settings.levels[size_t(next)].price) {
            result->Resolve(false);
            return result;
        }
        auto alive_ = alive;
        auto pay = settings.levels[size_t(next)].price->Pay(0);
        pay->Done([this, alive_, result](bool paid) {
            if (!*alive_ || !paid) {
                result->Resolve(false);
                return;
            }
            // Raised before the reset starts, so ProcessUpgrade already sees the new level.
            prestige->level += 1;
            auto processed = ProcessUpgrade();
            // The flag is checked again because the reset may finish much later than the payment.
            // Listeners and availability are updated before the result resolves, so whoever waits
            // on it finds both current.
            processed->Done([this, alive_, result] {
                if (*alive_) {
                    onPrestigeChanged.Raise();
                    UpdateAvailability();
                }
                result->Resolve(true);
            });
            // Done does not run on a failure, so without this handler the caller's promise would
            // stay pending.
            processed->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
        });
        pay->Catch([result](const std::exception_ptr& error) { result->Reject(error); });
        return result;
    }

    vantor::core::IStatefulEvent<bool>& IsAvailable() override { return isAvailable; }
    platform::Event<>& OnPrestigeChanged() override { return onPrestigeChanged; }
    bool ShouldBeShown() override { return prestige->notifiedAboutAvailablePresitge || isAvailable.Value(); }

    // The rule behind the availability value, for derived classes to override; the similarly
    // spelled IsAvailable returns the observable that carries its result.
    virtual bool IsAvaialble() { return true; }

protected:
    virtual vantor::core::IPromisePtr<> ProcessUpgrade() = 0;
    // Availability starts as false and changes when this runs. The base calls it after a finished
    // upgrade, so a derived class has to call it for the initial value and whenever its own rule's
    // inputs change.
    void UpdateAvailability() { isAvailable.SetValue(IsAvaialble()); }

    std::shared_ptr<T> prestige;
    std::shared_ptr<S> state;
    PrestigeSettings settings;

private:
    vantor::core::StatefulEvent<bool> isAvailable{false};
    platform::Event<> onPrestigeChanged;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::idle
