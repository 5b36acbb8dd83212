/*
 * Sells levels of a state object that a derived class knows how to upgrade. A requested count is
 * first cut to the levels still available, then the level costs are summed and discounted, the
 * currency is taken, and OnLevelUp changes the state. Previews run the same OnLevelUp on a deep
 * copy, so both paths share one set of rules. Changes of the currency balance and each applied
 * upgrade recompute the availability flag. The state counts levels from 0, while boost levels are
 * numbered one higher, which explains the plus and minus ones throughout.
 */
#pragma once
// "Buy the next level" for one upgradable thing: prices on an exponential big-number curve, paid
// from a currency, capped at the last milestone (boost level), with milestone rewards, progress,
// previews on a copy of the state and an observable "one more level is affordable" flag.
//
// Level n above 0 costs base x m^n: while m^n (BigNumberPow) stays at or below 1000 the float
// m^n scales the base (MultiplyByFloat), beyond that the integer power multiplies it exactly.
// Every float step is single precision.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/helpers/IDeepCopy.h"
#include "assets/links/LinkToScriptable.h"
#include "assets/links/RewardLink.h"
#include "assets/links/SpriteLink.h"
#include "assets/values/BigNumber.h"
#include "assets/values/BigNumberExtensions.h"
#include "assets/values/StatefulEvent.h"
#include "assets/values/ValueDelta.h"
#include "economy/core/FundsSourceLink.h"
#include "economy/idle/IdleContract.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::idle {

using vantor::core::BigNumber;

// The game's icon set for upgrades (games derive their own).
class UpgradeIcons : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.UpgradeIcons";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static void Describe(platform::json::RecordBuilder<UpgradeIcons>& record);
};

class UpgradeIconsLink : public vantor::core::LinkToScriptable<UpgradeIcons> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.UpgradeIconsLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkToScriptable::LinkToScriptable;
    UpgradeIconsLink() = default;
};

class UpgradeSettings {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Idle.UpgradeSettings";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    class LevelBoost {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.Idle.UpgradeSettings+LevelBoost";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        // Numbered one above the state's Level(): a boost at level 10 is reached when Level() is
        // 9.
        int64_t level = 0;
        std::shared_ptr<vantor::core::RewardLink> reward;
        static void Describe(platform::json::RecordBuilder<LevelBoost>& record);
    };

    // Games derive their own settings, and GetUpgradeSettings hands them out as a reference to
    // this base.
    virtual ~UpgradeSettings() = default;

    std::string upgrableName;
    // Ascending by level; the last one fixes the maximum level.
    std::vector<LevelBoost> boostLevels;
    // With the default of 1 every level costs the base price.
    float upgradeCostMultiplier = 1.0f;
    std::shared_ptr<vantor::core::SpriteLink> icon;
    std::shared_ptr<core::FundsSourceLink> fundsSource;
    // Only reported through CanUpgradeForAd. LevelUpForAd does not consult it, so the caller
    // checks it before offering the ad.
    bool canUpgradeForAd = false;
    int64_t adUpgradesAmount = 0;
    BigNumber baseUpgradeCost = BigNumber(10);
    std::shared_ptr<UpgradeIconsLink> upgradeIcons;

    static void Describe(platform::json::RecordBuilder<UpgradeSettings>& record);
};

// Hides the settings and state types, so a screen can handle any upgradable thing through one
// interface. Counts in it are numbers of levels to add, not target levels.
class IUpgradeController {
public:
    virtual ~IUpgradeController() = default;
    virtual std::string UpgradableName() = 0;
    virtual std::shared_ptr<core::IFundsSource> Funds() = 0;
    virtual vantor::core::IStatefulEvent<bool>& UpgradeAvailable() = 0;
    virtual platform::Event<>& OnLeveledUp() = 0;
    virtual bool CanAffordLevelUp(int64_t count) = 0;
    virtual bool LevelUp(int64_t count) = 0;
    virtual bool LevelUpForAd() = 0;
    virtual std::shared_ptr<IUpgradableState> GetUpgradedCopy(int64_t count) = 0;
    virtual std::vector<vantor::core::ValueDelta> GetUpgradedValues(int64_t count) = 0;
    virtual BigNumber GetUpgradePrice(int64_t count) = 0;
    virtual std::shared_ptr<vantor::core::RewardLink> GetBoostReward() = 0;
    virtual int64_t GetMaxPossibleUpgradeLevels() = 0;
    virtual int64_t GetNextBoostLevel() = 0;
    virtual int64_t AdjustCountToLimit(int64_t count) = 0;
    virtual const UpgradeSettings& GetUpgradeSettings() = 0;
    virtual float GetBoostProgress(int64_t offset) = 0;
    virtual bool IsMaxLevel() = 0;
    virtual int64_t GetMaxLevel() = 0;
    virtual void CheckUpgradeAvailability() = 0;
    virtual int64_t GetUpgradesAmountForAd() = 0;
    virtual float GetDiscount() = 0;
    virtual bool CanUpgradeForAd() = 0;
};

namespace detail {
// The cost of level n (n >= 1) on the curve base x m^n.
BigNumber LevelCost(const BigNumber& base, float multiplier, int64_t n);
}  // namespace detail

// T: the settings (UpgradeSettings or derived), S: the state (IUpgradableState and IDeepCopy<S>).
template <typename T, typename S>
class UpgradeController : public IUpgradeController {
public:
    // Subscribes to the balance but makes no availability check of its own. Pricing uses virtual
    // methods, and a call from here would not reach a derived class's overrides, so call
    // CheckUpgradeAvailability after construction if the flag must be right before the balance
    // first changes.
    UpgradeController(T upgradeSettings, std::shared_ptr<S> upgradableState, std::function<float()> discountHandler)
        : settings(std::move(upgradeSettings)),
          state(std::move(upgradableState)),
          discount(std::move(discountHandler)) {
        if (auto funds = Funds())
            balance = funds->Amount().ConnectOnValueChanged([this](BigNumber) { CheckUpgradeAvailability(); });
        else
            platform::Log::Error("The upgrade of " + settings.upgrableName + " has no currency");
    }
    // The balance subscription captures this, so a copy would have no subscription of its own.
    UpgradeController(const UpgradeController&) = delete;
    UpgradeController& operator=(const UpgradeController&) = delete;

    const T& Settings() const { return settings; }
    const std::shared_ptr<S>& State() const { return state; }

    std::string UpgradableName() override { return settings.upgrableName; }
    // Null when the settings name no currency or the link yields none; the methods that pay or
    // compare prices test for it.
    std::shared_ptr<core::IFundsSource> Funds() override {
        return settings.fundsSource ? settings.fundsSource->Value() : nullptr;
    }
    vantor::core::IStatefulEvent<bool>& UpgradeAvailable() override { return upgradeAvailable; }
    platform::Event<>& OnLeveledUp() override { return onLeveledUp; }

    bool CanAffordLevelUp(int64_t count) override {
        // Needed because at the maximum the count is cut to 0 and the price becomes 0, which any
        // balance would cover.
        if (Level() >= GetMaxLevel()) return false;
        auto funds = Funds();
        return funds && GetUpgradePrice(count) <= funds->Amount().Value();
    }

    bool LevelUp(int64_t count) override {
        int64_t k = AdjustCountToLimit(count);
        auto funds = Funds();
        // Payment comes first, so a refused payment leaves the level untouched. The count used for
        // the price and for the upgrade is the same k, so the player pays for just the levels that
        // are applied.
        if (!funds || !funds->Take(PriceOf(k))) return false;
        Apply(k);
        return true;
    }

    bool LevelUpForAd() override {
        Apply(AdjustCountToLimit(settings.adUpgradesAmount));
        return true;
    }

    std::shared_ptr<IUpgradableState> GetUpgradedCopy(int64_t count) override { return GetUpgradedCopy(*state, count); }
    // Does not cut the count itself: a preview past the maximum has to be limited by the caller
    // with AdjustCountToLimit.
    std::shared_ptr<S> GetUpgradedCopy(const S& upgradable, int64_t count) {
        std::shared_ptr<S> copy = upgradable.DeepCopy();
        // The true flag tells the derived class that this is a preview, so it must not grant
        // rewards or touch anything outside the copy.
        OnLevelUp(*copy, count, true);
        return copy;
    }
    std::vector<vantor::core::ValueDelta> GetUpgradedValues(int64_t count) override {
        std::shared_ptr<S> copy = GetUpgradedCopy(*state, count);
        return GetUpgradedValues(*state, *copy, count);
    }

    BigNumber GetUpgradePrice(int64_t count) override { return PriceOf(AdjustCountToLimit(count)); }

    std::shared_ptr<vantor::core::RewardLink> GetBoostReward() override {
        // Level() below level - 1 is the same test as in GetNextBoostLevel, so the reward belongs
        // to the boost that method returns. After the last boost there is none.
        for (const auto& boost : settings.boostLevels)
            if (Level() < boost.level - 1) return boost.reward;
        return nullptr;
    }

    int64_t GetMaxPossibleUpgradeLevels() override {
        const int64_t max = GetMaxLevel();
        if (max <= 0) return 1;
        auto funds = Funds();
        if (!funds) return 1;
        // Works out each further level's cost and takes it off the remainder at the start of the
        // next round. With funds of 100, base 10, multiplier 2 and Level() 0, the costs are 20, 40
        // and 80: after two levels 40 is left, so the result is 2.
        mpz_class remainder = funds->Amount().Value().Value();
        mpz_class previous = 0;
        int64_t i = 0;
        while (Level() + i < max) {
            remainder -= previous;
            mpz_class cost = GetCertainLevelCost(*state, i).Value();
            if (cost == 0 || remainder - cost <= 0) break;
            ++i;
            previous = cost;
        }
        // At least 1, so that a screen has a count to show a price for. A result of 1 therefore
        // does not prove that a level is affordable.
        return i == 0 ? 1 : i;
    }

    int64_t GetNextBoostLevel() override {
        for (const auto& boost : settings.boostLevels)
            if (Level() + 1 < boost.level) return boost.level;
        return 0;
    }
    int64_t GetPreviousBoostLevel() {
        // Walks from the highest boost down, so the first match is the latest one reached. 0 means
        // none has been reached yet.
        for (auto it = settings.boostLevels.rbegin(); it != settings.boostLevels.rend(); ++it)
            if (Level() + 1 >= it->level) return it->level;
        return 0;
    }

    // Never negative: a level above the maximum (a lowered last boost in new data) or a negative
    // count applies nothing.
    int64_t AdjustCountToLimit(int64_t count) override {
        const int64_t max = GetMaxLevel(), level = Level();
        // With a maximum of 24, a request for 10 at level 20 becomes 4. The sum of count and level
        // has to fit into int64_t, so do not pass a huge number to mean "as many as possible".
        int64_t k = count + level < max ? count : max - level;
        return k < 0 ? 0 : k;
    }

    const UpgradeSettings& GetUpgradeSettings() override { return settings; }

    // 0 when the next and the previous boost coincide (nothing to progress between).
    float GetBoostProgress(int64_t offset) override {
        const int64_t next = GetNextBoostLevel(), previous = GetPreviousBoostLevel();
        if (next == previous) return 0.0f;
        // The offset is added to the 0-based level, so an offset of 1 measures from the displayed
        // level. With boosts at 10 and 25 and Level() 16, it gives 1 - (25 - 17) / 15, about 0.47.
        return 1.0f - static_cast<float>(next - (offset + Level())) / static_cast<float>(next - previous);
    }

    bool IsMaxLevel() override { return Level() >= GetMaxLevel(); }
    int64_t GetMaxLevel() override {
        // Without a last boost level to go by, one upgrade from level 0 is allowed. Otherwise a
        // last boost at 25 gives a maximum of 24, the 0-based form of the same level.
        if (settings.boostLevels.empty() || settings.boostLevels.back().level == 0) return 1;
        return settings.boostLevels.back().level - 1;
    }
    void CheckUpgradeAvailability() override { upgradeAvailable.SetValue(!IsMaxLevel() && CanAffordLevelUp(1)); }
    int64_t GetUpgradesAmountForAd() override { return settings.adUpgradesAmount; }
    float GetDiscount() override { return discount ? discount() : 0.0f; }
    bool CanUpgradeForAd() override { return settings.canUpgradeForAd; }

protected:
    // Has to raise the level of the object it is given by count, and to change that object, not
    // the member state, because previews pass a copy.
    virtual void OnLevelUp(S& upgradable, int64_t count, bool isCopy) = 0;
    // Overriding this in a derived class hides the one-argument GetUpgradedValues for calls
    // through the derived type; calls through IUpgradeController still find it.
    virtual std::vector<vantor::core::ValueDelta> GetUpgradedValues(const S& upgradable, const S& upgradedCopy,
                                                                    int64_t count) = 0;
    virtual BigNumber GetBaseUpgradeCost() { return settings.baseUpgradeCost; }
    // The cost of the (i + 1)-th level above the given state's level.
    virtual BigNumber GetCertainLevelCost(const IUpgradableState& upgradable, int64_t i) {
        // At Level() 0 the first purchase, i = 0, is priced as n = 1, so the bare base price is
        // not charged unless the multiplier is 1.
        return detail::LevelCost(GetBaseUpgradeCost(), settings.upgradeCostMultiplier, upgradable.Level() + i + 1);
    }

    T settings;
    std::shared_ptr<S> state;

private:
    int64_t Level() const { return state->Level(); }

    BigNumber PriceOf(int64_t k) {
        if (k <= 0) return BigNumber(0);
        mpz_class sum = 0;
        for (int64_t i = 0; i < k; ++i) sum += GetCertainLevelCost(*state, i).Value();
        // The discount is taken once from the whole sum and not level by level. Three levels at
        // 20, 40 and 80 sum to 140, and a discount of 0.25 takes off 35, leaving 105.
        return BigNumber(mpz_class(sum - vantor::core::BigNumberExtensions::MultiplyByFloat(sum, GetDiscount(), 1000)));
    }

    void Apply(int64_t k) {
        OnLevelUp(*state, k, false);
        // Taking the currency may already have triggered a check at the old level, so it is
        // repeated with the new one. It comes before the event, so listeners see the new level and
        // a matching flag.
        CheckUpgradeAvailability();
        onLeveledUp.Raise();
    }

    std::function<float()> discount;
    vantor::core::StatefulEvent<bool> upgradeAvailable{false};
    platform::Event<> onLeveledUp;
    // Declared last and so destroyed first, which ends the subscription before the flag its
    // handler writes to is gone.
    platform::ScopedConnection balance;
};

}  // namespace qorvane::idle
