/*
 * Checks the arithmetic of discounts and refunds, then how currency, free, rewarded-ad and store
 * prices behave behind a PriceLink. The maths tests call the helpers directly. The others take a
 * link from the fixture, ask whether it can be afforded, and inspect the promises from Pay and
 * Refund. Ad and store prices depend on modules that a test adds halfway, so the same link is
 * questioned before and after.
 */
#include <gtest/gtest.h>

#include "assets/links/PriceLink.h"
#include "assets/values/BigNumberExtensions.h"
#include "economy/prices/Prices.h"
#include "tests/economy/shop/ShopFixture.h"

namespace {

using qorvane::core::shareddata::funds::FinalPrice;
using qorvane::core::shareddata::funds::RefundAmount;
using vantor::core::BigNumber;
using vantor::core::PriceLink;

// Single-precision maths decides these: a double product would give other values (10 x 1.1 is 12
// in double, 11 in float; 12345 x 1.15 truncates to 14184 in double).
TEST(PriceMaths, FinalPricesAndScalingFollowSinglePrecision) {
    // The discount is the fraction taken off. 50 x 0.33 = 16.5 counts as 17, leaving 33, and 20000
    // x 0.333 = 6660 leaves 13340. From a discount of 1 upwards the price is 0 and never negative.
    struct Case {
        const char* amount;
        float discount;
        const char* final;
    } finals[] = {{"100", 0.0f, "100"},       {"100", 0.25f, "75"}, {"50", 0.33f, "33"},
                  {"20000", 0.333f, "13340"}, {"10", 1.0f, "0"},    {"100", 1.5f, "0"}};
    for (const Case& c : finals)
        EXPECT_EQ(FinalPrice(BigNumber(c.amount), c.discount).ToDecimalString(), c.final)
            << c.amount << " @ " << c.discount;

    // The amounts lie on both sides of 10000 on purpose of coverage: 9999 x 1.15 = 11498.85 goes
    // up to 11499, while 12345 x 1.15 = 14196.75 goes down to 14196.
    struct Scale {
        const char* amount;
        float f;
        const char* product;
    } scales[] = {{"12345", 1.15f, "14196"}, {"10000", 1.15f, "11500"}, {"9999", 1.15f, "11499"}, {"10", 1.1f, "11"}};
    for (const Scale& s : scales)
        EXPECT_EQ(vantor::core::BigNumberExtensions::MultiplyByFloat(mpz_class(s.amount), s.f).get_str(), s.product)
            << s.amount << " x " << s.f;

    // Refunds: 3.5 is raised to 4; a penalty above 1 gives nothing back instead of taking money.
    EXPECT_EQ(RefundAmount(BigNumber(7), 0.5f).ToDecimalString(), "4");
    // The second argument is the share withheld, so 1 returns nothing and 0 returns the full
    // amount.
    EXPECT_EQ(RefundAmount(BigNumber(100), 1.0f).ToDecimalString(), "0");
    EXPECT_EQ(RefundAmount(BigNumber(100), 0.0f).ToDecimalString(), "100");
    EXPECT_EQ(RefundAmount(BigNumber(100), 2.0f).ToDecimalString(), "0");
}

struct PricesTest : shoptest::ShopFixture {
    void SetUp() override {
        AddStandardCurrencies();
        AddData("Configs/Prices/Coins", R"({"source": {"Path": "Configs/Funds/Coins"}})",
                "Qorvane.Core.SharedData.Funds.FundsPrice");
        // The price config itself exists and just its currency does not, so the failure shows up
        // when paying or refunding and not when the price is looked up.
        AddData("Configs/Prices/Missing", R"({"source": {"Path": "Configs/Funds/Missing"}})",
                "Qorvane.Core.SharedData.Funds.FundsPrice");
        AddData("Configs/Prices/Free", "{}", "Qorvane.Core.SharedData.Funds.FreePrice");
        AddData("Configs/Prices/AdPrice", "{}", "Qorvane.Core.SharedData.Funds.RewardedAdPrice");
        AddData("Configs/Prices/Gems", R"({"productId": "gems_100"})", "Qorvane.Core.SharedData.Funds.ConsumablePrice");
        Preload();
    }

    // The amount is set on the link and not in the config, which lets one coin config serve prices
    // of 7, 10 and 100.
    std::shared_ptr<PriceLink> Price(const std::string& address, const std::string& amount = "0") {
        auto link = LinkOf<PriceLink>(address);
        link->amount = BigNumber(amount);
        return link;
    }
};

TEST_F(PricesTest, CurrencyPriceChecksAndTakesTheDiscountedAmount) {
    // 100 with a quarter off costs 75, so the balance matches exactly. Equality must count as
    // affordable, and paying leaves 0.
    SetBalance("Configs/Funds/Coins", "75");
    auto price = Price("Configs/Prices/Coins", "100");
    EXPECT_TRUE(price->CanAfford(0.25f));
    EXPECT_EQ(price->GetPriceString(0.25f), "75");
    EXPECT_EQ(Settled(price->Pay(0.25f)), true);
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "0");

    // One coin short: the payment resolves to false and takes no part of the balance.
    SetBalance("Configs/Funds/Coins", "99");
    EXPECT_FALSE(price->CanAfford(0));
    EXPECT_EQ(Settled(price->Pay(0)), false);
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "99");

    // A discount above 1 makes the price free; it never credits the player.
    EXPECT_EQ(Settled(price->Pay(1.5f)), true);
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "99");
}

TEST_F(PricesTest, CurrencyRefundsGiveBackTheKeptShare) {
    SetBalance("Configs/Funds/Coins", "0");
    EXPECT_EQ(Settled(Price("Configs/Prices/Coins", "7")->Refund(0.5f)), true);
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "4");
    // Penalties of 1 and above still resolve to true but add nothing, so the balance stays at the
    // 4 from the first refund.
    EXPECT_EQ(Settled(Price("Configs/Prices/Coins", "100")->Refund(1.0f)), true);
    EXPECT_EQ(Settled(Price("Configs/Prices/Coins", "100")->Refund(3.0f)), true);
    EXPECT_EQ(Balance(Source("Configs/Funds/Coins")), "4");
}

TEST_F(PricesTest, MissingCurrencyResolvesFalseWithItsMessages) {
    auto price = Price("Configs/Prices/Missing", "10");
    // The currency's load fails in a later frame.
    auto settle = [&](const vantor::core::IPromisePtr<bool>& promise) {
        // Runs at most five frames while the promise is pending. If it never settles, the
        // comparison fails instead of the test hanging.
        for (int i = 0; i < 5 && promise->CurrentState() == vantor::core::PromiseState::Pending; ++i) Frame();
        return Settled(promise);
    };
    EXPECT_EQ(settle(price->Pay(0)), false);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info,
                              "Cannot pay the price! Funds source config not found: Configs-Funds-Missing"));
    EXPECT_EQ(settle(price->Refund(0)), false);
    EXPECT_TRUE(
        log->Contains(platform::LogLevel::Info, "Cannot refund! Expense config not found: Configs-Funds-Missing"));
    EXPECT_FALSE(price->CanAfford(0));
}

TEST_F(PricesTest, CurrencyPriceForwardsBalanceChanges) {
    auto price = Price("Configs/Prices/Coins", "10")->Value();
    ASSERT_NE(price, nullptr);
    int raised = 0;
    // Subscribes on the loaded price, not on the currency, so the count proves that the price
    // passes the currency's events on. Adding 0 raises one too, which means listeners cannot
    // assume that the balance differs.
    price->AddOnAvailabilityChanged([&] { ++raised; });
    Source("Configs/Funds/Coins")->Add(BigNumber(5));
    Source("Configs/Funds/Coins")->Add(BigNumber(0));
    EXPECT_EQ(raised, 2);
}

TEST_F(PricesTest, FreePriceIsAlwaysPaid) {
    // The amount of 5 has no effect: the price is affordable without any coins being set.
    auto price = Price("Configs/Prices/Free", "5");
    EXPECT_TRUE(price->CanAfford(0));
    EXPECT_EQ(price->GetPriceString(0), "text of #free");
    EXPECT_EQ(Settled(price->Pay(0)), true);
    EXPECT_EQ(Settled(price->Refund(0)), true);
}

TEST_F(PricesTest, RewardedAdPriceGoesThroughTheAdsModules) {
    auto price = Price("Configs/Prices/AdPrice");
    EXPECT_EQ(price->GetPriceString(0), "#watch_video");
    // No ads modules: nothing can be watched.
    EXPECT_FALSE(price->CanAfford(0));
    // Without the modules Pay resolves to false at once and is not left pending.
    EXPECT_EQ(Settled(price->Pay(0)), false);

    auto ads = AddModule<adstest::FakeAdsManager>();
    auto wrapper = AddModule<adstest::FakeAdsWrapper>();
    ads->rewardedReady = false;
    EXPECT_FALSE(price->CanAfford(0));
    // An ad that is not ready is still asked for: the wrapper may load and show one.
    EXPECT_EQ(Settled(price->Pay(0)), true);
    // Exactly one request is recorded, the one made while no ad was ready. CanAfford and Pay
    // therefore disagree here: the first reports readiness, the second tries anyway.
    EXPECT_EQ(wrapper->calls, (std::vector<std::string>{"ShowRewardedAd AdPrice +i"}));
    ads->rewardedReady = true;
    EXPECT_TRUE(price->CanAfford(0));
    // A watched ad cannot be given back, so the refund resolves to false and does not reject.
    EXPECT_EQ(Settled(price->Refund(0)), false);
}

TEST_F(PricesTest, StorePriceNeedsTheStoreModule) {
    auto price = Price("Configs/Prices/Gems", "1");
    // With no store module the price is unaffordable and shows a placeholder key, and both Pay and
    // Refund resolve to false with an error in the log.
    EXPECT_FALSE(price->CanAfford(0));
    EXPECT_EQ(price->GetPriceString(0), "#not_available");
    EXPECT_EQ(Settled(price->Pay(0)), false);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "IInAppPurchaseManager not found. Cannot pay with IAPPrice"));
    EXPECT_EQ(Settled(price->Refund(0)), false);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "IAP refunds are not implemented yet"));

    // The link created earlier starts working once the store is added, so the module is looked up
    // when needed and not remembered as absent.
    auto store = AddModule<shoptest::RecordingStore>();
    store->prices["gems_100"] = "0,99 EUR";
    EXPECT_TRUE(price->CanAfford(0));
    EXPECT_EQ(price->GetPriceString(0), "0,99 EUR");
    auto paid = price->Pay(0);
    // No value yet: the payment stays open until the store answers. The test then plays the
    // store's part by resolving the pending purchase.
    EXPECT_EQ(Settled(paid), std::nullopt);
    ASSERT_EQ(store->pending.size(), 1u);
    store->pending[0]->Resolve(true);
    EXPECT_EQ(Settled(paid), true);
    // One purchase in total; the payment tried before the store existed is not replayed.
    EXPECT_EQ(store->calls, (std::vector<std::string>{"Buy gems_100"}));
}

}  // namespace
