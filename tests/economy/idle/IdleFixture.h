#pragma once
// The shop fixture with what the idle economy needs: coins and keys, a coin price and a free
// price, a scripted random source, and a small idle game (a fake of the game-side contract).
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <memory>
#include <string>

#include "assets/links/PriceLink.h"
#include "economy/idle/IdleContract.h"
#include "economy/shop/LocalCalendar.h"
#include "tests/economy/shop/ShopFixture.h"

namespace idletest {

using vantor::core::BigNumber;
using vantor::core::Link;
using vantor::core::PriceLink;

// Gives the scripted values in order, then 0.
class ScriptedRandom : public qorvane::core::IRandom {
public:
    std::deque<float> values;
    int draws = 0;
    float Value01() override {
        ++draws;
        if (values.empty()) return 0.0f;
        float v = values.front();
        values.pop_front();
        return v;
    }
};

struct IdleFixture : shoptest::ShopFixture {
    ScriptedRandom random;

    void AddPrices() {
        AddData("Configs/Prices/Coins", R"({"source": {"Path": "Configs/Funds/Coins"}})",
                "Qorvane.Core.SharedData.Funds.FundsPrice");
        AddData("Configs/Prices/Free", "{}", "Qorvane.Core.SharedData.Funds.FreePrice");
    }

    static std::shared_ptr<PriceLink> Coins(const std::string& amount) {
        auto link = Link::Create<PriceLink>("Configs/Prices/Coins");
        link->amount = BigNumber(amount);
        return link;
    }
    static std::shared_ptr<PriceLink> Free() { return Link::Create<PriceLink>("Configs/Prices/Free"); }

    // The outcome of a promise so far (nothing while pending). The callback holds its own slot, so
    // a promise that settles later writes nowhere dangerous.
    template <typename T>
    static std::optional<T> Outcome(const vantor::core::IPromisePtr<T>& promise) {
        auto slot = std::make_shared<std::optional<T>>();
        promise->Done([slot](T v) { *slot = v; });
        return *slot;
    }
    static bool Resolved(const vantor::core::IPromisePtr<>& promise) {
        auto slot = std::make_shared<bool>(false);
        promise->Done([slot] { *slot = true; });
        return *slot;
    }

    std::string CoinBalance() { return Balance(Source("Configs/Funds/Coins")); }

    // Writes the save and reads it back through a new storage (as after a restart); whatever
    // registered with the old storage must be gone before.
    void Restart() {
        storage->WriteSaveToDisk();
        OpenStorage();
    }
};

}  // namespace idletest
