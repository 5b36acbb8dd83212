#pragma once
// The shop's catalogue: an item pairs a price (PriceLink: price asset and amount) with rewards;
// tags and sections group items for a shop screen. Items, tags and sections are preloaded data
// assets read through their links' synchronous values, and so are the rewards an item lists.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/links/IReward.h"
#include "assets/links/LinkToScriptable.h"
#include "assets/links/PriceLink.h"
#include "assets/links/RewardLink.h"
#include "assets/links/SpriteLink.h"
#include "economy/shop/LocalCalendar.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Color.h"
#include "ui/windows/WindowLink.h"

namespace qorvane::core::shareddata::shop {

// Grants a reward at the world origin without waiting; a failed grant is logged.
void Grant(const std::shared_ptr<vantor::core::IReward>& reward);

class ShopItem;
class ShopItemTag;
class ShopSection;

class ShopItemLink : public vantor::core::LinkToScriptable<ShopItem> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.ShopItemLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkToScriptable::LinkToScriptable;
    ShopItemLink() = default;
};

class ShopItemTagLink : public vantor::core::LinkToScriptable<ShopItemTag> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.ShopItemTagLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkToScriptable::LinkToScriptable;
    ShopItemTagLink() = default;
};

class ShopSectionLink : public vantor::core::LinkToScriptable<ShopSection> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.ShopSectionLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkToScriptable::LinkToScriptable;
    ShopSectionLink() = default;
};

class ShopItem : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.ShopItem";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    std::shared_ptr<vantor::core::SpriteLink> icon;
    std::shared_ptr<vantor::core::PriceLink> price;
    std::shared_ptr<ShopItemTagLink> tag;
    std::vector<std::shared_ptr<vantor::core::RewardLink>> rewards;

    // Items whose purchase also counts as this one's (none).
    virtual std::vector<std::shared_ptr<ShopItemLink>> GetOverlappingItems() { return {}; }
    // The rewards' synchronous values in order (a reward that is not loaded is left out).
    virtual std::vector<std::shared_ptr<vantor::core::IReward>> GetAllRewards();
    virtual std::string GetPriceString();
    // The item's own step after a completed purchase (nothing).
    virtual void CompletePurchase() {}

    static void Describe(platform::json::RecordBuilder<ShopItem>& record);
};

class ShopItemTag : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.ShopItemTag";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    static void Describe(platform::json::RecordBuilder<ShopItemTag>& record);
};

class ShopSection : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.ShopSection";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    std::vector<std::shared_ptr<ShopItemLink>> items;
    static void Describe(platform::json::RecordBuilder<ShopSection>& record);
};

// Marks the items presented as special offers.
class ISpecialOfferTag {
public:
    virtual ~ISpecialOfferTag() = default;
};

class SpecialOffer : public ShopItem, public ISpecialOfferTag {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.SpecialOffer";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    // The window presenting the offer (nothing in the game opens it).
    std::shared_ptr<vantor::core::WindowLink> window;
    static void Describe(platform::json::RecordBuilder<SpecialOffer>& record);
};

// An item whose one reward is drawn before buying: whoever shows it calls RollReward, and the
// purchase grants the rolled reward.
class RandomRewardShopItem : public ShopItem {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.RandomRewardShopItem";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    class RandomReward {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.RandomRewardShopItem+RandomReward";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        float chance = 0;
        std::shared_ptr<vantor::core::RewardLink> link;
        static void Describe(platform::json::RecordBuilder<RandomReward>& record);
    };

    std::vector<std::shared_ptr<RandomReward>> possibleRewards;

    // Draws r from [0, 1] and takes the first entry whose chance is at most r, else the first
    // entry; nothing (and nothing remembered) when there are no entries.
    std::shared_ptr<vantor::core::RewardLink> RollReward(IRandom& random = MtRandom::Shared());
    // The rolled reward alone; nothing, with the error "Don't forget to Roll random reward before
    // buying!", before a roll.
    std::vector<std::shared_ptr<vantor::core::IReward>> GetAllRewards() override;
    std::vector<std::shared_ptr<vantor::core::RewardLink>> GetPossibleRewards() const;
    const std::shared_ptr<vantor::core::RewardLink>& GetLastRolledReward() const { return lastRolledReward; }
    bool HasRolledReward() const { return lastRolledReward != nullptr; }

    static void Describe(platform::json::RecordBuilder<RandomRewardShopItem>& record);

private:
    std::shared_ptr<vantor::core::RewardLink> lastRolledReward;
};

}  // namespace qorvane::core::shareddata::shop

namespace qorvane::shopmanager {

class SubscriptionShopItem : public core::shareddata::shop::ShopItem {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ShopManager.SubscriptionShopItem";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    std::shared_ptr<vantor::core::SpriteLink> miniIcon;
    // Grants `count` daily bonuses.
    virtual void AddSubscriptionReward(int count) = 0;
    static void Describe(platform::json::RecordBuilder<SubscriptionShopItem>& record);
};

class Subscription : public SubscriptionShopItem {
public:
    static constexpr std::string_view kTypeName = "Qorvane.ShopManager.Subscription";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    std::string descKey;
    platform::Color headerColor;
    std::shared_ptr<vantor::core::SpriteLink> mainIcon;
    // `count` times every reward in order, at the world origin; the grants are not awaited.
    void AddSubscriptionReward(int count) override;
    static void Describe(platform::json::RecordBuilder<Subscription>& record);
};

}  // namespace qorvane::shopmanager
