/*
 * Registers the upgrade settings' fields for reading and writing, and computes the cost of one
 * level, which UpgradeController sums into its prices.
 */
#include "economy/idle/UpgradeController.h"

#include "assets/values/BigNumberCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::idle {

void UpgradeIcons::Describe(platform::json::RecordBuilder<UpgradeIcons>& record) { record.Base<platform::DataAsset>(); }

void UpgradeSettings::LevelBoost::Describe(platform::json::RecordBuilder<LevelBoost>& record) {
    record.Field("level", &LevelBoost::level).Field("reward", &LevelBoost::reward);
}

void UpgradeSettings::Describe(platform::json::RecordBuilder<UpgradeSettings>& record) {
    record.Field("upgrableName", &UpgradeSettings::upgrableName)
        .Field("boostLevels", &UpgradeSettings::boostLevels)
        .Field("upgradeCostMultiplier", &UpgradeSettings::upgradeCostMultiplier)
        .Field("icon", &UpgradeSettings::icon)
        .Field("fundsSource", &UpgradeSettings::fundsSource)
        .Field("canUpgradeForAd", &UpgradeSettings::canUpgradeForAd)
        .Field("adUpgradesAmount", &UpgradeSettings::adUpgradesAmount)
        .Field("baseUpgradeCost", &UpgradeSettings::baseUpgradeCost)
        .Field("upgradeIcons", &UpgradeSettings::upgradeIcons);
}

namespace detail {

// The integer power only picks the branch and, when large, is the factor. With base 10 and
// multiplier 2, level 9 has a power of 512 and costs 5120 through the float branch; level 10 has
// 1024 and costs exactly 10240.
BigNumber LevelCost(const BigNumber& base, float multiplier, int64_t n) {
    mpz_class p = vantor::core::BigNumberExtensions::BigNumberPow(multiplier, n);
    if (p > 1000) return BigNumber(mpz_class(base.Value() * p));
    // m^n in single precision: the double power rounded once to float (repeated float products
    // drift from it).
    const float power = static_cast<float>(std::pow(static_cast<double>(multiplier), static_cast<double>(n)));
    // Uses the float power and not p, so that fractional multipliers keep their fraction at low
    // levels: 1.5 squared scales the base by 2.25.
    return BigNumber(vantor::core::BigNumberExtensions::MultiplyByFloat(base.Value(), power, 1000));
}

}  // namespace detail

}  // namespace qorvane::idle
