/*
 * Gives the tests record types whose behaviour can be traced. RegisterTestTypes enters them in a
 * type registry, which lets JSON fill members such as keys, funds and value, and Template writes
 * the JSON of an object carrying one component. The fakes return promises that are already settled
 * and leave counts and call lists in public members for a test to compare afterwards.
 */
#pragma once
// Small assets, components and fakes the link, cache and view tests build their catalogs from.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/links/IPrice.h"
#include "assets/links/IReward.h"
#include "assets/links/LinkedDataAsset.h"
#include "assets/views/IView.h"
#include "assets/views/IViewPool.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/DataAsset.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilder.h"

namespace linktest {

using vantor::core::BigNumber;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

struct Chest : platform::DataAsset {
    static constexpr std::string_view kTypeName = "Test.Chest";
    static constexpr std::string_view kModuleName = "Test";
    int keys = 0;
};

struct Tracked : vantor::core::LinkedDataAsset {
    static constexpr std::string_view kTypeName = "Test.Tracked";
    static constexpr std::string_view kModuleName = "Test";
    int linkedCalls = 0;
    void OnLinked() override { ++linkedCalls; }
};

// A price that pays when `funds` covers the amount.
struct FakePrice : platform::DataAsset, vantor::core::IPrice {
    static constexpr std::string_view kTypeName = "Test.FakePrice";
    static constexpr std::string_view kModuleName = "Test";
    int funds = 0;
    // One entry per Pay or Refund in call order, refused payments included, because Pay records
    // before it checks the funds. std::to_string prints six decimals, so a discount of 0.5 reads
    // "Pay 4 0.500000".
    std::vector<std::string> calls;

    std::shared_ptr<vantor::core::SpriteLink> Icon() override { return nullptr; }
    std::string GetPriceString(const BigNumber& amount, float) override { return amount.ToString() + " gold"; }
    // Compares as big integers, so an amount beyond the range of int is refused; the narrowing
    // cast runs only after the amount proved no larger than funds. The discount is recorded but
    // does not lower the cost: from 10, two payments of 4 leave 2 and a third resolves to false.
    IPromisePtr<bool> Pay(const BigNumber& amount, float discount) override {
        calls.push_back("Pay " + amount.ToString() + " " + std::to_string(discount));
        const bool ok = mpz_class(funds) >= amount.Value();
        if (ok) funds -= static_cast<int>(amount.Value().get_si());
        return Promise<bool>::Resolved(ok);
    }
    // Leaves funds as they are, so a refund does not make a later Pay affordable.
    IPromisePtr<bool> Refund(const BigNumber& amount, float penalty) override {
        calls.push_back("Refund " + amount.ToString() + " " + std::to_string(penalty));
        return Promise<bool>::Resolved(true);
    }
    platform::SubscriptionToken AddOnAvailabilityChanged(std::function<void()>) override { return 1; }
    bool RemoveOnAvailabilityChanged(platform::SubscriptionToken) override { return true; }
    bool CanAfford(const BigNumber& amount, float) override { return mpz_class(funds) >= amount.Value(); }
};

struct FakeReward : platform::DataAsset, vantor::core::IReward {
    static constexpr std::string_view kTypeName = "Test.FakeReward";
    static constexpr std::string_view kModuleName = "Test";
    int granted = 0;
    bool IsAvailable() override { return true; }
    std::string GetDescription() override { return "fake"; }
    BigNumber GetAmount() override { return BigNumber(1); }
    IPromisePtr<> AddReward(platform::Vector3) override {
        ++granted;
        return Promise<>::Resolved();
    }
    std::shared_ptr<vantor::core::SpriteLink> Icon() override { return nullptr; }
    std::shared_ptr<vantor::core::ViewLink> GetViewLink() override { return vantor::core::ViewLink::Empty(); }
};

// A view that records its steps.
struct CoinView : platform::Component, vantor::core::IView {
    static constexpr std::string_view kTypeName = "Test.CoinView";
    static constexpr std::string_view kModuleName = "Test";
    int value = 0;
    // Not owned, and null until Init runs; ReturnToPool does nothing on a view that no pool has
    // initialised.
    vantor::core::IViewPool* pool = nullptr;
    std::vector<float> steps;
    // Runs inside Process (a view that returns itself or another during the walk).
    std::function<void(CoinView&)> onProcess;

    void Init(vantor::core::IViewPool& owner) override { pool = &owner; }
    void TakeFromPool() override {}
    void ReturnToPool() override {
        if (pool) pool->Return(this);
    }
    // The step is recorded before the callback, so a view that returns itself in onProcess still
    // shows the frame in which it did so.
    void Process(float deltaTime) override {
        steps.push_back(deltaTime);
        if (onProcess) onProcess(*this);
    }
    platform::GameObject* GetRoot() override { return gameObject(); }
};

// A component that is not a view.
struct Plain : platform::Component {
    static constexpr std::string_view kTypeName = "Test.Plain";
    static constexpr std::string_view kModuleName = "Test";
};

inline void RegisterTestTypes(platform::reflect::TypeRegistry& registry) {
    platform::json::RegisterRecord<Chest>(registry).Base<platform::DataAsset>().Field("keys", &Chest::keys);
    platform::json::RegisterRecord<Tracked>(registry).Base<platform::DataAsset>();
    platform::json::RegisterRecord<FakePrice>(registry).Base<platform::DataAsset>().Field("funds", &FakePrice::funds);
    platform::json::RegisterRecord<FakeReward>(registry).Base<platform::DataAsset>();
    platform::json::RegisterRecord<CoinView>(registry).Base<platform::Component>().Field("value", &CoinView::value);
    platform::json::RegisterRecord<Plain>(registry).Base<platform::Component>();
}

// Only Test.CoinView gets a field: ("Coin", "Test.CoinView", 5) ends in "fields": {"value": 5}}]},
// while for another component the value is ignored and the fields stay {}. Name and component are
// pasted in unescaped, so they must hold no quotes or backslashes.
inline std::string Template(const std::string& name, const std::string& component, int value = 0) {
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + component + R"(", "fields": {)" +
           (component == "Test.CoinView" ? R"("value": )" + std::to_string(value) : std::string()) + "}}]}";
}

}  // namespace linktest
