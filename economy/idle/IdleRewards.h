#pragma once
// The reward kinds of the idle economy: boosters into the running game's booster inventory,
// supervisors into its shared supervisors, and soft currency worth some minutes of production.
// They act on the idle-game module; without one they are not available and a grant rejects
// with "IIdleGameModule not found".
#include <memory>
#include <string>
#include <string_view>

#include "assets/links/IReward.h"
#include "assets/links/SpriteLink.h"
#include "assets/links/ViewLink.h"
#include "assets/values/BigNumber.h"
#include "economy/idle/Boosters.h"
#include "economy/idle/Supervisors.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core::shareddata::boosters {

class BoosterReward : public platform::DataAsset, public virtual vantor::core::IReward {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Boosters.BoosterReward";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    std::shared_ptr<idle::BoosterConfigLink> booster;
    vantor::core::BigNumber amount;

    // An idle-game module is there.
    bool IsAvailable() override;
    // "#<booster file name>_shop_desc", not looked up.
    std::string GetDescription() override;
    vantor::core::BigNumber GetAmount() override { return amount; }
    // The amount (as a 32-bit int, clamped with an error) into the current booster manager's
    // inventory; resolves at once.
    vantor::core::IPromisePtr<> AddReward(platform::Vector3 sourcePosition = platform::Vector3()) override;
    std::shared_ptr<vantor::core::SpriteLink> Icon() override;
    std::shared_ptr<vantor::core::ViewLink> GetViewLink() override { return vantor::core::ViewLink::Empty(); }

    static void Describe(platform::json::RecordBuilder<BoosterReward>& record);
};

class SupervisorReward : public platform::DataAsset, public virtual vantor::core::IReward {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Boosters.SupervisorReward";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    std::shared_ptr<idle::SupervisorLink> supervisor;

    bool IsAvailable() override;
    // "#<supervisor file name>_shop_desc", not looked up.
    std::string GetDescription() override;
    vantor::core::BigNumber GetAmount() override { return vantor::core::BigNumber(1); }
    // Acquire on the shared supervisors; resolves at once.
    vantor::core::IPromisePtr<> AddReward(platform::Vector3 sourcePosition = platform::Vector3()) override;
    // The icon of the supervisor's skin.
    std::shared_ptr<vantor::core::SpriteLink> Icon() override;
    std::shared_ptr<vantor::core::ViewLink> GetViewLink() override { return vantor::core::ViewLink::Empty(); }

    static void Describe(platform::json::RecordBuilder<SupervisorReward>& record);
};

}  // namespace qorvane::core::shareddata::boosters

namespace qorvane::shopmanager {

class SupervisorReward : public platform::DataAsset, public virtual vantor::core::IReward {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ShopManager.SupervisorReward";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    std::shared_ptr<vantor::core::SpriteLink> icon;
    std::shared_ptr<idle::SupervisorLink> supervisor;
    std::string descKey;

    bool IsAvailable() override;
    // The localized descKey.
    std::string GetDescription() override;
    vantor::core::BigNumber GetAmount() override { return vantor::core::BigNumber(1); }
    vantor::core::IPromisePtr<> AddReward(platform::Vector3 sourcePosition = platform::Vector3()) override;
    std::shared_ptr<vantor::core::SpriteLink> Icon() override { return icon; }
    std::shared_ptr<vantor::core::ViewLink> GetViewLink() override { return vantor::core::ViewLink::Empty(); }

    static void Describe(platform::json::RecordBuilder<SupervisorReward>& record);
};

class InstantSoftCurrencyReward : public platform::DataAsset, public virtual vantor::core::IReward {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ShopManager.InstantSoftCurrencyReward";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    std::shared_ptr<vantor::core::SpriteLink> itemIcon;
    int32_t minutes = 0;

    // The amount is above 0 (false without an idle-game module).
    bool IsAvailable() override;
    // The localized "instant_soft_currency" with the amount in its short form.
    std::string GetDescription() override;
    // The production per second now, times minutes x 60 (0 without an idle-game module).
    vantor::core::BigNumber GetAmount() override;
    // Adds the amount to the soft currency.
    vantor::core::IPromisePtr<> AddReward(platform::Vector3 sourcePosition = platform::Vector3()) override;
    // The soft currency's icon.
    std::shared_ptr<vantor::core::SpriteLink> Icon() override;
    std::shared_ptr<vantor::core::ViewLink> GetViewLink() override { return vantor::core::ViewLink::Empty(); }
    int64_t GetDurationSeconds() const { return int64_t(minutes) * 60; }

    static void Describe(platform::json::RecordBuilder<InstantSoftCurrencyReward>& record);
};

}  // namespace qorvane::shopmanager
