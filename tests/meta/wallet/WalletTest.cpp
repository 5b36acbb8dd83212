// The wallet over the embedded server: the saved copy shown before the backend answers, refreshes
// at init, on resume and when the cloud module comes, failures that change nothing, forced balances
// (also before any wallet is known), and the wallet view's label and rate-us prompt.
#include <gtest/gtest.h>

#include "MetaBackendFixture.h"
#include "meta/wallet/WalletView.h"
#include "services/ads/AdsWrapper.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/adapters/RichTextWrapper.h"
#include "services/rateus/RateUsManager.h"
#include "ui/pools/AppLookups.h"

namespace {

using namespace metatest;
using qorvane::wallet::Wallet;

TEST(Wallet, SavedCopyShowsFirstAndAFailedReadKeepsIt) {
    MetaBackendFixture f;
    f.StartLoggedIn();
    f.storage->Save<Wallet>(std::make_shared<Wallet>(Wallet{40, 2, "FR"}));
    f.Server().SetWallet(f.PlayerId(), 90, 5);
    f.Client().AddFault("GetWallet", Fault(1123));
    std::vector<int> seen;
    f.StartWallet();
    f.wallet->Credits().AddOnValueChanged([&](const int& c) { seen.push_back(c); });
    EXPECT_EQ(f.wallet->Credits().Value(), 40);
    f.Frames(30);
    EXPECT_EQ(f.walletInit->CurrentState(), vantor::core::PromiseState::Resolved);
    EXPECT_EQ(f.wallet->Credits().Value(), 40);
    EXPECT_EQ(f.wallet->Country(), "FR");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(f.Calls("GetWallet"), 0u);

    // The next resume reads the backend's wallet, saves it and notifies.
    f.Client().ClearFaults();
    f.boot.resumed.Raise();
    f.Frames(30);
    EXPECT_EQ(seen, std::vector<int>{90});
    EXPECT_EQ(f.wallet->CreditsWithdrawn(), 5);
    EXPECT_EQ(f.wallet->Country(), "US");
    auto saved = f.storage->Load<Wallet>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->glimmetCredits, 90);
}

TEST(Wallet, TwoReadsAtInitWhenTheCloudModuleIsReadyAndOneWhenItComesLater) {
    {
        MetaBackendFixture f;
        f.StartLoggedIn();
        f.StartWallet();
        f.Frames(30);
        EXPECT_EQ(f.Calls("GetWallet"), 2u);
    }
    {
        MetaBackendFixture f;
        f.StartAuth();
        f.Frames(3);
        f.StartWallet();
        // No cloud module yet: the init resolves at once and the first balance is 0.
        EXPECT_EQ(f.walletInit->CurrentState(), vantor::core::PromiseState::Resolved);
        EXPECT_EQ(f.wallet->Credits().Value(), 0);
        EXPECT_EQ(f.wallet->Country(), "");
        f.Server().SetWallet(f.PlayerId(), 12, 0);
        f.StartConfigsAndCloud();
        f.Frames(30);
        EXPECT_EQ(f.Calls("GetWallet"), 1u);
        EXPECT_EQ(f.wallet->Credits().Value(), 12);
    }
}

TEST(Wallet, AnswersThatAreNoWalletChangeNothing) {
    MetaBackendFixture f;
    f.StartLoggedIn();
    f.Server().SetWallet(f.PlayerId(), 7, 1);
    f.StartWallet();
    f.Frames(30);
    ASSERT_EQ(f.wallet->Credits().Value(), 7);
    using Result = platform::sdk::backend::BackendFault::Result;
    for (const auto& fault : {Fault(std::nullopt, Result::None), Fault(std::nullopt, Result::NotJson), Fault(1000)}) {
        f.Server().SetWallet(f.PlayerId(), 99, 9);
        f.Client().AddFault("GetWallet", fault);
        bool done = false;
        f.wallet->Refresh()->Done([&] { done = true; });
        f.Frames(30);
        EXPECT_TRUE(done);
        EXPECT_EQ(f.wallet->Credits().Value(), 7);
        EXPECT_EQ(f.wallet->CreditsWithdrawn(), 1);
        f.Client().ClearFaults();
    }
}

TEST(Wallet, ForceRefreshKeepsCountryAndWithdrawnAndWorksBeforeAnyWallet) {
    MetaBackendFixture f;
    f.StartWallet();  // no cloud module: no wallet known
    std::vector<int> seen;
    f.wallet->Credits().AddOnValueChanged([&](const int& c) { seen.push_back(c); });
    f.wallet->ForceRefresh(25);
    EXPECT_EQ(f.wallet->Country(), "");
    EXPECT_EQ(f.wallet->CreditsWithdrawn(), 0);
    ASSERT_TRUE(f.storage->Load<Wallet>());
    EXPECT_EQ(f.storage->Load<Wallet>()->glimmetCredits, 25);

    f.storage->Save<Wallet>(std::make_shared<Wallet>(Wallet{3, 4, "DE"}));
    MetaBackendFixture g;
    g.storage = f.storage;
    g.app.storage = f.storage;
    g.StartWallet();
    g.wallet->ForceRefresh(10);
    g.wallet->ForceRefresh(10);
    EXPECT_EQ(g.wallet->Country(), "DE");
    EXPECT_EQ(g.wallet->CreditsWithdrawn(), 4);
    EXPECT_EQ(g.storage->Load<Wallet>()->glimmetCredits, 10);
    EXPECT_EQ(seen, std::vector<int>{25});
}

// A rate-us module that counts its prompts.
class CountingRateUs : public vantor::core::Module, public qorvane::rateus::IRateUsManager {
public:
    int prompts = 0;
    vantor::core::IPromisePtr<bool> TryToRateUs() override {
        ++prompts;
        return Promise<bool>::Create();
    }
};

TEST(WalletView, ShowsCreditsAndAsksForARatingOnlyWhenWithdrawalsGrew) {
    std::vector<std::function<void()>> onLoad;
    vantor::core::AppLookups::Hooks hooks;
    hooks.waitForState = [&](vantor::core::AppState, std::function<void()> a) { onLoad.push_back(std::move(a)); };
    vantor::core::AppLookups::Install(hooks);
    MetaBackendFixture f;
    f.StartLoggedIn();
    f.Server().SetWallet(f.PlayerId(), 50, 1);
    auto rateUs = std::make_shared<CountingRateUs>();
    f.app.AddReady(rateUs);

    platform::Runtime runtime;
    runtime.Boot();
    platform::GameObject* object = platform::GameObject::Create<platform::ui::RectTransform>("Wallet");
    auto* text = object->AddComponent<platform::ui::Text>();
    object->AddComponent<qorvane::utils::ui::RichTextWrapper>();
    // The view binds once the App has loaded: after `app` is set.
    auto* view = object->AddComponent<qorvane::wallet::WalletView>();
    view->app = &f.app;
    view->amountText.SetTarget(object);
    EXPECT_FALSE(view->Manager());  // waits for the App to load
    f.StartWallet();
    f.Frames(30);
    EXPECT_FALSE(view->Manager());
    for (auto& action : onLoad) action();
    ASSERT_TRUE(view->Manager());
    EXPECT_EQ(text->text(), "50");
    EXPECT_EQ(rateUs->prompts, 0);  // the count read at binding was already 1

    f.Server().SetWallet(f.PlayerId(), 20, 3);
    f.wallet->Refresh();
    f.Frames(30);
    EXPECT_EQ(text->text(), "20");
    EXPECT_EQ(rateUs->prompts, 1);
    f.wallet->ForceRefresh(21);
    EXPECT_EQ(text->text(), "21");
    EXPECT_EQ(rateUs->prompts, 1);

    view->showRateUsOnCreditsWithdrawn = false;
    f.Server().SetWallet(f.PlayerId(), 20, 4);
    f.wallet->Refresh();
    f.Frames(30);
    EXPECT_EQ(rateUs->prompts, 1);
    vantor::core::AppLookups::Reset();
}

}  // namespace

namespace {

// The ads wrapper finds the wallet as its country source and chooses its interstitial rules by the
// wallet's country, afresh at each call.
TEST(Wallet, TheAdsWrapperChoosesItsRulesByTheWalletsCountry) {
    MetaBackendFixture f;
    f.StartLoggedIn();
    f.storage->Save<Wallet>(std::make_shared<Wallet>(Wallet{40, 2, "FR"}));
    f.Client().AddFault("GetWallet", Fault(1123));
    f.StartWallet();
    f.Frames(5);

    auto config = std::make_shared<qorvane::ads::AdsWrapperConfig>();
    config->showBannerOnLoad = false;
    config->customCountries = {"US"};
    config->customInterstitialConfig.adFrequencyAfterRewardedAd = 5;
    config->defaultInterstitialConfig.adFrequencyAfterRewardedAd = 2;
    qorvane::ads::AdsWrapper wrapper;
    wrapper.config = config;
    wrapper.SetUp(&f.app);
    wrapper.Init();
    wrapper.OnAppInitialized();
    EXPECT_EQ(wrapper.GetAdsConfig().adFrequencyAfterRewardedAd, 2);  // "FR"

    f.Client().ClearFaults();
    f.boot.resumed.Raise();  // the backend's wallet says "US"
    f.Frames(30);
    ASSERT_EQ(f.wallet->Country(), "US");
    EXPECT_EQ(wrapper.GetAdsConfig().adFrequencyAfterRewardedAd, 5);
}

}  // namespace
