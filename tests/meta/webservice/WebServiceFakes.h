/*
 * Test doubles built on one pattern: each class declared here is both a Module, so a test can add
 * it to an app as ready, and the interface that the code under test works against. Control runs
 * through public members in both directions. A test raises an event or sets a stateful value to
 * drive a listener, then reads a call list or a counter to see what the listener did. Promises
 * come back already resolved, so callbacks on them need no frames. The other overrides give fixed,
 * neutral answers and keep no state.
 */
#pragma once
// Recording stand-ins for what the web-service client and its listeners talk to: the game shell,
// the funds collector, the skin manager, the rate-us prompt, the progress tracker and the client.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/IHyperCasualGame.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "meta/progress/IProgressTracker.h"
#include "meta/skins/ISkinManager.h"
#include "meta/webservice/IOmbrixClient.h"
#include "services/rateus/RateUsManager.h"
#include "tests/game/FakeGameShell.h"

namespace webtest {

using vantor::core::IPromisePtr;
using vantor::core::Promise;

using FakeGame = gametest::FakeGameShell;

// The events and the collected amount are live; the collecting, multiplying and taking methods
// change nothing. A test therefore announces a multiplication by raising `multiplied` itself, not
// by calling MultiplyCollectedFunds.
class FakeCollector : public vantor::core::Module, public qorvane::core::IFundsCollector {
public:
    // Handed out by reference below, so a handler that a listener adds sits on these very objects
    // and a test's Raise reaches it.
    platform::Event<> started, multiplied;
    vantor::core::StatefulEvent<vantor::core::BigNumber> collected{vantor::core::BigNumber(0)};
    platform::Event<>& OnStartedCollecting() override { return started; }
    platform::Event<>& OnFundsMultiplied() override { return multiplied; }
    // Code under test that asks for the source has to cope with null here.
    std::shared_ptr<qorvane::core::IFundsSource> FundsSource() override { return nullptr; }
    void StartCollecting() override {}
    void Collect(const vantor::core::BigNumber&) override {}
    // Resolves to false and leaves `multiplied` unraised, in agreement with CanMultiply, which
    // refuses as well.
    IPromisePtr<bool> MultiplyCollectedFunds(platform::Vector3) override { return Promise<bool>::Resolved(false); }
    int Multiplier() const override { return 1; }
    vantor::core::IStatefulEvent<vantor::core::BigNumber>& CollectedFunds() override { return collected; }
    bool CanMultiply() const override { return false; }
    vantor::core::BigNumber TakeCollectedFunds() override { return vantor::core::BigNumber(0); }
};

// An unlock is simulated by raising `unlocked` with a skin and an owner. ObtainSkin resolves to
// false and raises nothing, so the two are independent.
class FakeSkins : public vantor::core::Module, public qorvane::core::ISkinManager {
public:
    qorvane::core::SkinEvent randomUnlocked;
    qorvane::core::SkinOwnerEvent unlocked, equippedEvent;
    std::vector<qorvane::core::SkinOwnerLinkPtr> owners;
    qorvane::core::SkinEvent& OnRandomSkinUnlocked() override { return randomUnlocked; }
    qorvane::core::SkinOwnerEvent& OnSkinUnlocked() override { return unlocked; }
    qorvane::core::SkinOwnerEvent& OnSkinEquipped() override { return equippedEvent; }
    void EquipSkin(const qorvane::core::SkinLinkPtr&) override {}
    qorvane::core::SkinLinkPtr GetEquippedSkin(const qorvane::core::SkinOwnerLinkPtr&) override { return nullptr; }
    const std::vector<qorvane::core::SkinOwnerLinkPtr>& GetOwners() override { return owners; }
    IPromisePtr<bool> ObtainSkin(const qorvane::core::SkinLinkPtr&) override { return Promise<bool>::Resolved(false); }
    // A null skin is the answer for any collection, which matches IsRandomSkinAvailable returning
    // false.
    IPromisePtr<qorvane::core::SkinLinkPtr> ObtainRandomSkin(const qorvane::core::SkinCollectionLinkPtr&) override {
        return Promise<qorvane::core::SkinLinkPtr>::Resolved(nullptr);
    }
    // The same three flags for any link, null included; raising `unlocked` does not alter them.
    qorvane::core::SkinInfo GetSkinInfo(const qorvane::core::SkinLinkPtr&) override { return {true, true, false}; }
    bool IsRandomSkinAvailable(const qorvane::core::SkinCollectionLinkPtr&) override { return false; }
    void SetSkinVisible(const qorvane::core::SkinLinkPtr&) override {}
};

// Counts the request before answering false, so the caller gets its result at once and a test can
// tell one request from several.
class CountingRateUs : public vantor::core::Module, public qorvane::rateus::IRateUsManager {
public:
    int asked = 0;
    IPromisePtr<bool> TryToRateUs() override {
        ++asked;
        return Promise<bool>::Resolved(false);
    }
};

// The client as the listeners and the button see it: calls recorded, a gate the test sets (and
// counts how often it is asked).
class RecordingClient : public vantor::core::Module, public qorvane::ombrix::IOmbrixClient {
public:
    // Kept in call order, so a test can compare the whole sequence. An increment is stored with
    // its id and amount, for example "quest multiply_funds 1".
    std::vector<std::string> calls;
    bool gate = false;
    int gateAsked = 0;
    vantor::core::StatefulEvent<bool> connected{false}, live{false};
    vantor::core::StatefulEvent<int> glimmets{0};
    platform::Event<> updated;

    platform::Event<>& OnAchievementOrQuestUpdated() override { return updated; }
    vantor::core::IStatefulEvent<bool>& Connected() override { return connected; }
    vantor::core::IStatefulEvent<bool>& IsLive() override { return live; }
    vantor::core::IStatefulEvent<int>& Glimmets() override { return glimmets; }
    IPromisePtr<> Reconnect() override { return Promise<>::Resolved(); }
    void OpenInterface() override { calls.push_back("OpenInterface"); }
    void OpenWebsite() override { calls.push_back("OpenWebsite"); }
    // Refuses any amount and leaves no entry in `calls`, and `glimmets` stays as the test set it.
    IPromisePtr<bool> SpendGlimmets(int) override { return Promise<bool>::Resolved(false); }
    // The entry is written before the promise is returned, so it is visible as soon as the
    // listener has made the call.
    IPromisePtr<> IncrementAchievement(const std::string& id, int amount) override {
        calls.push_back("achievement " + id + " " + std::to_string(amount));
        return Promise<>::Resolved();
    }
    IPromisePtr<> IncrementQuest(const std::string& id, int amount) override {
        calls.push_back("quest " + id + " " + std::to_string(amount));
        return Promise<>::Resolved();
    }
    std::chrono::seconds GetQuestCooldown(const std::string&) override { return std::chrono::seconds(0); }
    // The answer is -1 throughout for any id, and recorded increments do not change it.
    std::tuple<int, int, int> GetAchievementProgress(const std::string&) override { return {-1, -1, -1}; }
    std::pair<int, int> GetQuestProgress(const std::string&) override { return {-1, -1}; }
    IPromisePtr<> ClaimAchievementReward(const std::string&) override { return Promise<>::Resolved(); }
    IPromisePtr<> ClaimQuestReward(const std::string&) override { return Promise<>::Resolved(); }
    void RefreshGlimmetsAmount() override {}
    // Counting here lets a test tell a listener that asked again and got the same answer from one
    // that did not ask.
    bool IsPartnerAppInstalled() override {
        ++gateAsked;
        return gate;
    }
};

}  // namespace webtest
