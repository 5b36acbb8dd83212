/*
 * Turns a list of content entries into a running skin manager with the App around it, so that
 * tests can reach suppliers, coins and the unlocker by address. SupplierContent builds the entries
 * as JSON, Boot loads them, starts the manager and fills the App's list of ready modules, and
 * StartUnlocker adds the unlocker afterwards. The lookups installed in SetUp capture the fixture,
 * so TearDown has to remove them before it dies. Restart replays the boot on the same storage, and
 * state held in statics is dropped on the way so that only saved data can come back.
 */
#pragma once
// The skin fixture with what suppliers, the skin reward and the progressive unlocker ask of the
// App: a coins currency, the three supplier kinds, ads fakes (wrapper and ads module) as ready
// modules, the skin manager among them, and a localization that writes "key(args)".
#include <memory>
#include <string>
#include <vector>

#include "assets/helpers/CompositeFormat.h"
#include "assets/links/LinkServices.h"
#include "assets/localization/ILocalizationManager.h"
#include "economy/boot/EconomyLayer.h"
#include "economy/core/EconomyLookups.h"
#include "economy/core/FundsSourceLink.h"
#include "meta/skins/ProgressiveSkinUnlocker.h"
#include "meta/skins/SkinSuppliers.h"
#include "tests/meta/skins/SkinFixture.h"
#include "tests/services/ads/FakeAds.h"
#include "ui/pools/AppLookups.h"

namespace skintest {

// "key" or "key(arg0,arg1)".
class KeyLocalization : public vantor::core::ILocalizationManager {
public:
    std::vector<platform::device::DeviceLanguage> GetAvailableLanguages() const override { return {}; }
    platform::device::DeviceLanguage CurrentLanguage() const override { return {}; }
    std::string GetText(std::string_view key) override { return std::string(key); }
    // The arguments go inside the brackets, joined by commas: "k" with 1 and 2 gives "k(1,2)". A
    // test can thus check the key and the values without any real translation.
    std::string GetText(std::string_view key, const vantor::core::FormatArguments& args) override {
        std::string text = std::string(key) + "(";
        for (size_t i = 0; i < args.size(); ++i)
            text += (i ? "," : "") + vantor::core::CompositeFormat::Format("{0}", {args[i]});
        return text + ")";
    }
    // The handler is dropped, since the language of this fake never changes and there is nothing
    // to report.
    platform::SubscriptionToken AddOnLanguageChanged(std::function<void()>) override { return 0; }
    bool RemoveOnLanguageChanged(platform::SubscriptionToken) override { return false; }
    void SetLanguage(platform::device::DeviceLanguage) override {}
    std::string GetLanguageIcon(platform::device::DeviceLanguage) const override { return ""; }
};

// Amounts are written as strings inside a stringValue object, not as JSON numbers. The zero
// maxAmount does not hold the balance at zero: tests start with 1000 coins and spend from them.
inline std::string CoinsJson(const std::string& initial) {
    return R"({"initialAmount": {"stringValue": ")" + initial + R"("}, "maxAmount": {"stringValue": "0"}})";
}

// StandardContent with coins (balance `coins` at first start), "Suppliers/Coins" (price 100, +50
// per skin), "Suppliers/Ads" (three ads per skin), "Suppliers/Own" (a message only) and the
// unlocker's config over the collection Main.
inline std::vector<ContentEntry> SupplierContent(const std::string& coins = "1000", int adsTarget = 3) {
    using platform::AssetKind;
    std::vector<ContentEntry> content = StandardContent();
    Put(content,
        {"Configs/Funds/Coins", AssetKind::DataAsset, "Qorvane.Core.SharedData.Funds.FundsSource", CoinsJson(coins)});
    // The source is the path of the coins entry above, so this supplier charges the same currency
    // that Coins() and Balance() read.
    Put(content,
        {"Suppliers/Coins", AssetKind::DataAsset, "Qorvane.SkinManager.FundsSkinSupplier",
         R"({"price": {"stringValue": "100"}, "priceIncrease": {"stringValue": "50"}, "source": )" +
             PathObject("Configs/Funds/Coins") + R"(, "button": )" + PathObject("Views/Suppliers/Coins") + "}"});
    // The target is a bare JSON number, unlike the quoted prices of the coins supplier.
    Put(content, {"Suppliers/Ads", AssetKind::DataAsset, "Qorvane.SkinManager.RewardedAdSkinSupplier",
                  R"({"targetAdsAmount": )" + std::to_string(adsTarget) + "}"});
    Put(content, {"Suppliers/Own", AssetKind::DataAsset, "Qorvane.SkinManager.ManualSkinSupplier",
                  R"({"messageKey": "from_chests"})"});
    // With a step of 0.1, ten increments fill the bar.
    Put(content, {"Configs/Unlocker", AssetKind::DataAsset, "Qorvane.SkinManager.ProgressiveSkinUnlockerConfig",
                  R"({"incrementStep": 0.1, "collection": )" + PathObject("Collections/Main") + "}"});
    return content;
}

class SupplierFixture : public SkinFixture {
protected:
    // The base fixture comes first. The lookups are in place before a test calls Boot, because
    // modules and assets ask them for the App, the storage and the localization.
    void SetUp() override {
        SkinFixture::SetUp();
        qorvane::core::RegisterEconomyLayer();
        qorvane::core::EconomyLookups::Hooks economyHooks;
        economyHooks.app = [this] { return static_cast<vantor::core::IApp*>(&app); };
        qorvane::core::EconomyLookups::Install(economyHooks);
        // The lambda reads the member at each call, so links get the storage the fixture holds at
        // that moment.
        vantor::core::LinkServices::SetStorageProvider(
            [this] { return static_cast<vantor::core::ISaveStorage*>(storage.get()); });
        vantor::core::AppLookups::Hooks hooks;
        hooks.localization = [this] { return std::static_pointer_cast<vantor::core::ILocalizationManager>(local); };
        vantor::core::AppLookups::Install(std::move(hooks));
        // The ad counters live in static data shared by the suppliers, so counts from an earlier
        // test in the same process would leak into this one.
        qorvane::skinmanager::RewardedAdSkinSupplier::ForgetSharedData();
    }
    // The unlocker is unloaded while the storage and the App still exist. The lookups are reset
    // last, so they still answer while the base fixture tears down.
    void TearDown() override {
        StopUnlocker();
        app.ready.clear();
        qorvane::skinmanager::RewardedAdSkinSupplier::ForgetSharedData();
        SkinFixture::TearDown();
        vantor::core::LinkServices::SetStorageProvider(nullptr);
        qorvane::core::EconomyLookups::Reset();
        vantor::core::AppLookups::Reset();
    }

    // Content, storage and skin manager as at a start of the app, with the ads modules present
    // unless told otherwise.
    void Boot(const std::vector<ContentEntry>& content, bool withAds = true) {
        UseContent(content);
        // A failed assertion only returns from Boot: the test body goes on, with the manager
        // missing from the ready list.
        ASSERT_EQ(Start()->CurrentState(), PromiseState::Resolved);
        // The assignment replaces the whole list, so an unlocker must be started after Boot, not
        // before.
        app.ready = {manager};
        if (withAds) {
            app.ready.push_back(wrapper);
            app.ready.push_back(ads);
        }
    }
    // Writes the save, ends everything and starts again on the same store (an app restart).
    void Restart(const std::vector<ContentEntry>& content) {
        // Saving comes before the teardown, so the next boot reads the state just as the test left
        // it.
        storage->WriteSaveToDisk();
        StopUnlocker();
        Quit();
        app.ready.clear();
        // Without this the counters could survive in memory, and a persistence test would pass
        // without reading the save.
        qorvane::skinmanager::RewardedAdSkinSupplier::ForgetSharedData();
        Boot(content);
    }

    // Needs a booted manager and storage. Restart stops the unlocker but does not start a new one,
    // so tests call this again after it.
    std::shared_ptr<qorvane::skinmanager::ProgressiveSkinUnlocker> StartUnlocker() {
        unlocker = std::make_shared<qorvane::skinmanager::ProgressiveSkinUnlocker>(
            Link::Create<vantor::core::ModuleConfigAssetLink>("Configs/Unlocker"));
        unlocker->SetStorage(storage.get());
        unlocker->SetUp(&app);
        // Nothing is pumped or awaited here, so Init has to settle before it returns.
        EXPECT_EQ(unlocker->Init()->CurrentState(), PromiseState::Resolved);
        app.ready.push_back(unlocker);
        return unlocker;
    }
    // Does nothing when no unlocker was started, which lets TearDown and Restart call it in every
    // test.
    void StopUnlocker() {
        if (unlocker) unlocker->Unload();
        unlocker.reset();
    }

    // Gives null when the asset at the address is of another supplier kind, hence the ASSERT_TRUE
    // in tests. The link is kept in the fixture so that it outlives this call.
    template <typename T>
    std::shared_ptr<T> Supplier(const std::string& address) {
        auto link = Link::Create<SkinSupplierLink>(address);
        supplierLinks.push_back(link);
        return std::dynamic_pointer_cast<T>(link->Value());
    }
    std::shared_ptr<IFundsSource> Coins() {
        auto link = Link::Create<FundsSourceLink>("Configs/Funds/Coins");
        coinLinks.push_back(link);
        return link->Value();
    }
    // Reads the amount afresh on each call, as plain decimal text such as "550".
    std::string Balance() { return Coins()->Amount().Value().ToDecimalString(); }

    // Declared ahead of the unlocker, which is given its address, and so destroyed after it.
    adstest::ModulesApp app;
    std::shared_ptr<adstest::FakeAdsWrapper> wrapper = std::make_shared<adstest::FakeAdsWrapper>();
    std::shared_ptr<adstest::FakeAdsManager> ads = std::make_shared<adstest::FakeAdsManager>();
    std::shared_ptr<KeyLocalization> local = std::make_shared<KeyLocalization>();
    std::shared_ptr<qorvane::skinmanager::ProgressiveSkinUnlocker> unlocker;
    std::vector<std::shared_ptr<SkinSupplierLink>> supplierLinks;
    std::vector<std::shared_ptr<FundsSourceLink>> coinLinks;
};

}  // namespace skintest
