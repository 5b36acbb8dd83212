#pragma once
// The three ways to pay for a skin (editor-made data assets): a currency whose price rises with
// every skin supplied, rewarded ads counted per skin, and a message only (the skin comes by other
// means, a reward for example).
//
// Saved records:
// - FundsSkinSupplier: "Qorvane.SkinManager.FundsSkinSupplier+SupplierState" in the bucket of the
//   supplier asset's own link, one per supplier asset, made at the first price query.
// - RewardedAdSkinSupplier: "Qorvane.SkinManager.RewardedAdSkinSupplier+SupplierData" without a
//   link, one for the kind. Every rewarded-ad supplier asset shares one copy of it in memory, so
//   the ads watched through one asset are never lost by the write of another.
//
// Supplies without a skin (a collection's random skin, the progressive unlocker) count their ads
// in one counter shared by every rewarded-ad supplier, kept in memory only; it goes back to 0
// each time such a supply is paid, so every skin-less supply costs its supplier's target of ads.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/links/LinkedDataAsset.h"
#include "assets/values/BigNumber.h"
#include "economy/core/FundsSourceLink.h"
#include "meta/skins/ISkinSupplier.h"
#include "meta/skins/SkinLinks.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {
class ISaveStorage;
}

namespace qorvane::skinmanager {

class FundsSkinSupplier : public vantor::core::LinkedDataAsset, public virtual core::ISkinSupplier {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.FundsSkinSupplier";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    static constexpr bool kPrewarmAsset = true;

    class SupplierState {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.SkinManager.FundsSkinSupplier+SupplierState";
        static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
        int skinsSupplied = 0;
        static void Describe(platform::json::RecordBuilder<SupplierState>& record);
    };

    std::string buyTextKey = "buy_random";
    vantor::core::BigNumber price = vantor::core::BigNumber(100);
    vantor::core::BigNumber priceIncrease = vantor::core::BigNumber(0);
    std::shared_ptr<core::FundsSourceLink> source;
    std::shared_ptr<vantor::core::ViewLink> button;

    ~FundsSkinSupplier() override;

    // price + skinsSupplied x priceIncrease.
    vantor::core::BigNumber Price();
    // The record (registered with the save storage at the first query).
    const std::shared_ptr<SupplierState>& State();

    std::pair<int, int> GetSupplyProgress(const shareddata::skins::SkinLinkPtr&) override { return {0, 1}; }
    // Withdraws the price; the skin is not used.
    vantor::core::IPromisePtr<bool> Supply(const shareddata::skins::SkinLinkPtr& skinLink) override;
    bool IsIncremental() const override { return false; }
    bool IsAvailable(std::string& errorKey) override;
    bool IsAvailable() override;
    // The price in the short display form.
    std::string GetDescription(const shareddata::skins::SkinLinkPtr& skinLink) override;
    std::string GetCommonDescription() override;
    std::shared_ptr<vantor::core::SpriteLink> Icon() override;
    std::shared_ptr<vantor::core::ViewLink> ButtonPrefab() override;
    // Forgets the link and the state: both are taken again after the App reloads.
    void OnAppReloaded() override;

    static void Describe(platform::json::RecordBuilder<FundsSkinSupplier>& record);

private:
    std::shared_ptr<core::IFundsSource> Source() const;
    void Unregister();

    std::shared_ptr<SupplierState> state_;
    vantor::core::ISaveStorage* registeredWith_ = nullptr;
    platform::SubscriptionToken producerToken_{};
};

class RewardedAdSkinSupplier : public platform::DataAsset, public virtual core::ISkinSupplier {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.RewardedAdSkinSupplier";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    static constexpr bool kPrewarmAsset = true;
    static constexpr std::string_view kPlacement = "skin_supplier";

    class AdCounter {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.SkinManager.RewardedAdSkinSupplier+AdCounter";
        static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
        shareddata::skins::SkinLinkPtr skin;
        int adsWatched = 0;
        static void Describe(platform::json::RecordBuilder<AdCounter>& record);
    };

    class SupplierData {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.SkinManager.RewardedAdSkinSupplier+SupplierData";
        static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
        std::vector<std::shared_ptr<AdCounter>> counters;
        static void Describe(platform::json::RecordBuilder<SupplierData>& record);
    };

    int targetAdsAmount = 3;
    std::shared_ptr<vantor::core::SpriteLink> adIcon;
    std::shared_ptr<vantor::core::ViewLink> button;

    // The counter of a skin (made and appended when it has none); no skin: the shared skin-less
    // counter.
    AdCounter& CounterOf(const shareddata::skins::SkinLinkPtr& skin);
    // The shared record (loaded and registered with the save storage at the first query).
    static const std::shared_ptr<SupplierData>& Data();
    // Forgets the shared record and the skin-less counter (a new App reads them again).
    static void ForgetSharedData();

    std::pair<int, int> GetSupplyProgress(const shareddata::skins::SkinLinkPtr& skin) override;
    vantor::core::IPromisePtr<bool> Supply(const shareddata::skins::SkinLinkPtr& skinLink) override;
    bool IsIncremental() const override { return targetAdsAmount > 1; }
    bool IsAvailable(std::string& errorKey) override;
    bool IsAvailable() override;
    std::string GetDescription(const shareddata::skins::SkinLinkPtr& skinLink) override;
    std::string GetCommonDescription() override;
    std::shared_ptr<vantor::core::SpriteLink> Icon() override { return adIcon; }
    std::shared_ptr<vantor::core::ViewLink> ButtonPrefab() override;

    static void Describe(platform::json::RecordBuilder<RewardedAdSkinSupplier>& record);
};

class ManualSkinSupplier : public platform::DataAsset, public virtual core::ISkinSupplier {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.ManualSkinSupplier";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    static constexpr bool kPrewarmAsset = true;

    std::string messageKey;
    std::shared_ptr<vantor::core::ViewLink> messagePrefab;
    std::shared_ptr<vantor::core::SpriteLink> icon;

    std::pair<int, int> GetSupplyProgress(const shareddata::skins::SkinLinkPtr&) override { return {1, 1}; }
    // Never takes a payment: resolved false.
    vantor::core::IPromisePtr<bool> Supply(const shareddata::skins::SkinLinkPtr& skinLink) override;
    bool IsIncremental() const override { return false; }
    bool IsAvailable(std::string& errorKey) override {
        errorKey.clear();
        return true;
    }
    bool IsAvailable() override { return true; }
    std::string GetDescription(const shareddata::skins::SkinLinkPtr& skinLink) override;
    std::string GetCommonDescription() override;
    std::shared_ptr<vantor::core::SpriteLink> Icon() override { return icon; }
    std::shared_ptr<vantor::core::ViewLink> ButtonPrefab() override;

    static void Describe(platform::json::RecordBuilder<ManualSkinSupplier>& record);
};

}  // namespace qorvane::skinmanager
