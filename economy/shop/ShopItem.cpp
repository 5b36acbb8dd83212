/*
 * Supplies the rewards and price text of catalogue items and describes their fields for the type
 * registry. Rewards are read through the links' synchronous values, so what is not loaded drops
 * out of the list instead of being waited for. A random item has to be rolled before its rewards
 * are read, and it keeps the rolled link until a later roll replaces it. Subscription bonuses go
 * through the same reward list and are started with Grant.
 */
#include "economy/shop/ShopItem.h"

#include "assets/links/LinkMarks.h"
#include "platform/base/Log.h"
#include "platform/json/MathFields.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::core::shareddata::shop {

// Grants a reward at the world origin; a failed grant is logged.
void Grant(const std::shared_ptr<vantor::core::IReward>& reward) {
    // The reward must not be null; the lists built by GetAllRewards meet this because they leave
    // out null values.
    auto granted = reward->AddReward(platform::Vector3());
    if (granted) granted->Catch([](const std::exception_ptr& error) { platform::Log::Exception(error); });
}

std::vector<std::shared_ptr<vantor::core::IReward>> ShopItem::GetAllRewards() {
    std::vector<std::shared_ptr<vantor::core::IReward>> values;
    for (const auto& link : rewards)
        if (auto reward = link ? link->Value() : nullptr) values.push_back(std::move(reward));
    return values;
}

// An item without a price gives an empty text.
std::string ShopItem::GetPriceString() { return price ? price->GetPriceString(0) : std::string(); }

void ShopItem::Describe(platform::json::RecordBuilder<ShopItem>& record) {
    record.Base<platform::DataAsset>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("icon", &ShopItem::icon)
        .Field("price", &ShopItem::price)
        .Field("tag", &ShopItem::tag)
        .Field("rewards", &ShopItem::rewards);
}

void ShopItemTag::Describe(platform::json::RecordBuilder<ShopItemTag>& record) {
    record.Base<platform::DataAsset>().Mark(vantor::core::marks::PrewarmAsset);
}

void ShopSection::Describe(platform::json::RecordBuilder<ShopSection>& record) {
    record.Base<platform::DataAsset>().Mark(vantor::core::marks::PrewarmAsset).Field("items", &ShopSection::items);
}

void SpecialOffer::Describe(platform::json::RecordBuilder<SpecialOffer>& record) {
    record.Base<ShopItem>().Mark(vantor::core::marks::PrewarmAsset).Field("window", &SpecialOffer::window);
}

void RandomRewardShopItem::RandomReward::Describe(platform::json::RecordBuilder<RandomReward>& record) {
    record.Field("chance", &RandomReward::chance).Field("link", &RandomReward::link);
}

std::shared_ptr<vantor::core::RewardLink> RandomRewardShopItem::RollReward(IRandom& random) {
    // Leaves an earlier roll in place, as lastRolledReward is not touched.
    if (possibleRewards.empty()) return nullptr;
    const float r = random.Value01();
    std::shared_ptr<RandomReward> taken;
    for (const auto& entry : possibleRewards)
        if (entry && entry->chance <= r) {
            taken = entry;
            break;
        }
    // Reached when r lies below every chance: with 0.6 and 0.3, r = 0.1 falls back to the first
    // entry. That entry may be null, which clears the remembered roll.
    if (!taken) taken = possibleRewards.front();
    lastRolledReward = taken ? taken->link : nullptr;
    return lastRolledReward;
}

std::vector<std::shared_ptr<vantor::core::IReward>> RandomRewardShopItem::GetAllRewards() {
    if (!lastRolledReward) {
        platform::Log::Error("Don't forget to Roll random reward before buying!");
        return {};
    }
    auto reward = lastRolledReward->Value();
    if (!reward) return {};
    return {reward};
}

std::vector<std::shared_ptr<vantor::core::RewardLink>> RandomRewardShopItem::GetPossibleRewards() const {
    std::vector<std::shared_ptr<vantor::core::RewardLink>> links;
    // Null entries are skipped, but the link of a listed entry may itself be null.
    for (const auto& entry : possibleRewards)
        if (entry) links.push_back(entry->link);
    return links;
}

void RandomRewardShopItem::Describe(platform::json::RecordBuilder<RandomRewardShopItem>& record) {
    record.Base<ShopItem>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("possibleRewards", &RandomRewardShopItem::possibleRewards);
}

}  // namespace qorvane::core::shareddata::shop

namespace qorvane::shopmanager {

void SubscriptionShopItem::Describe(platform::json::RecordBuilder<SubscriptionShopItem>& record) {
    record.Base<core::shareddata::shop::ShopItem>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("miniIcon", &SubscriptionShopItem::miniIcon);
}

// Three bonuses of two rewards make six grants, in the order A, B, A, B, A, B. A count of zero or
// less grants nothing.
void Subscription::AddSubscriptionReward(int count) {
    for (int i = 0; i < count; ++i)
        for (const auto& reward : GetAllRewards()) core::shareddata::shop::Grant(reward);
}

void Subscription::Describe(platform::json::RecordBuilder<Subscription>& record) {
    record.Base<SubscriptionShopItem>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("descKey", &Subscription::descKey)
        .Field("headerColor", &Subscription::headerColor, platform::json::WriteColor, platform::json::ReadColor)
        .Field("mainIcon", &Subscription::mainIcon);
}

}  // namespace qorvane::shopmanager
