// The funds collector's scene parts over the real collector module and a real currency: the label
// with the multiply offer, and the contact triggers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/app/App.h"
#include "assets/localization/ILocalizationManager.h"
#include "game/decor/CollectedFundsText.h"
#include "game/decor/FundsCollectorReceiver.h"
#include "game/decor/FundsCollectorTrigger.h"
#include "game/decor/FundsCollectorTrigger2D.h"
#include "game/shell/FundsCollector.h"
#include "game/shell/ShellTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "services/ads/IAdsWrapper.h"
#include "tests/economy/EconomyTestSupport.h"
#include "tests/game/decor/DecorTestSupport.h"
#include "tests/game/shell/InstantAds.h"
#include "tests/game/GameLayers.h"

namespace {

using platform::GameObject;
using platform::Vector3;
using qorvane::fundscollector::CollectedFundsText;
using qorvane::fundscollector::FundsCollector;
using qorvane::fundscollector::FundsCollectorConfig;
using vantor::core::BigNumber;
using vantor::core::IPromise;
using vantor::core::Promise;
using vantor::core::PromiseState;

using Ads = shelltest::InstantAds;

// Gives "key(arg, ...)" so that a test sees the key and its arguments.
class Texts : public vantor::core::ILocalizationManager {
public:
    std::vector<platform::device::DeviceLanguage> GetAvailableLanguages() const override { return {}; }
    platform::device::DeviceLanguage CurrentLanguage() const override { return {}; }
    std::string GetText(std::string_view key) override { return std::string(key); }
    // The key "multiply_reward" with the single argument 2 gives "multiply_reward(2)"; further
    // arguments are separated by a comma and a space. Without arguments the brackets remain, which
    // tells this overload from the plain one.
    std::string GetText(std::string_view key, const vantor::core::FormatArguments& args) override {
        std::string text = std::string(key) + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            std::string arg;
            args[i].TryToText("", arg);
            text += (i ? ", " : "") + arg;
        }
        return text + ")";
    }
    // Listeners are dropped, as no test here changes the language.
    platform::SubscriptionToken AddOnLanguageChanged(std::function<void()>) override { return 0; }
    bool RemoveOnLanguageChanged(platform::SubscriptionToken) override { return false; }
    void SetLanguage(platform::device::DeviceLanguage) override {}
    std::string GetLanguageIcon(platform::device::DeviceLanguage) const override { return ""; }
};

// Shared base of the label and trigger tests: a real collector that collects into "Coins", with
// ads and texts replaced by test doubles. The lookups through which the scene parts find their
// modules are pointed at this fixture.
struct CollectorParts : economytest::EconomyFixture {
    std::shared_ptr<Ads> ads = std::make_shared<Ads>();
    std::shared_ptr<Texts> texts = std::make_shared<Texts>();
    std::shared_ptr<FundsCollectorConfig> config = std::make_shared<FundsCollectorConfig>();
    std::shared_ptr<FundsCollector> collector;
    // While false, the lookup answers null although the collector exists. This is how a test plays
    // an app without the module.
    bool collectorReady = true;

    CollectorParts() {
        gametest::RegisterEveryLayer(economytest::Registry());
        qorvane::hypercasual::ShellLookups::Hooks shell;
        shell.storage = [this]() -> vantor::core::ISaveStorage* { return storage.get(); };
        shell.ads = [this]() -> std::shared_ptr<qorvane::core::IAdsWrapper> { return ads; };
        // Evaluated at each lookup, so it sees a collector created after the hooks are installed
        // and a flag changed in the middle of a test.
        shell.collector = [this]() -> std::shared_ptr<qorvane::core::IFundsCollector> {
            return collectorReady ? collector : nullptr;
        };
        qorvane::hypercasual::ShellLookups::Install(std::move(shell));
        vantor::core::AppLookups::Hooks app;
        app.localization = [this]() -> std::shared_ptr<vantor::core::ILocalizationManager> { return texts; };
        // Runs the action at once, as if the awaited state had already been reached.
        app.waitForState = [](vantor::core::AppState, std::function<void()> action) { action(); };
        vantor::core::AppLookups::Install(std::move(app));
        // The currency is added and preloaded before the collector is initialised with a link to
        // it by name.
        AddCurrency("Coins", "0");
        Preload();
        config->funds = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Coins");
        collector = std::make_shared<FundsCollector>();
        collector->config = config;
        // The tests never wait for the collector, so its initialisation has to be finished when
        // Init returns.
        EXPECT_EQ(collector->Init()->CurrentState(), PromiseState::Resolved);
    }
    // The installed hooks capture this fixture, so they are removed before its members are
    // destroyed; a later lookup would otherwise call into a dead object.
    ~CollectorParts() override {
        vantor::core::AppLookups::Reset();
        qorvane::hypercasual::ShellLookups::Reset();
        vantor::core::App::ResetStaticStateForTests();  // the labels' queued start-up hooks
    }

    // The credited balance of the currency, as opposed to Collected, which is what the collector
    // still holds and has not paid out.
    std::string Coins() { return Balance(Source("Coins")); }
    std::string Collected() { return collector->CollectedFunds().Value().ToDecimalString(); }
};

// ---- the label ----

struct Label : CollectorParts {
    // Inside this struct the plain name Label means the fixture itself, so the text double is
    // written with its namespace.
    GameObject* root = nullptr;
    decortest::Label* amount = nullptr;
    decortest::Label* multiplier = nullptr;
    decortest::Button* button = nullptr;
    decortest::Animation* animation = nullptr;
    CollectedFundsText* label = nullptr;

    // The label as a template has it; enabled, and bound as when the App has initialised.
    void Show() {
        GameObject* object = GameObject::Create("CollectedFunds");
        // Kept inactive while it is put together, so that the component is first enabled when all
        // its references are set.
        object->SetActive(false);
        root = GameObject::Create("Root", &object->transform());
        amount = GameObject::Create("Amount", &root->transform())->AddComponent<decortest::Label>();
        multiplier = GameObject::Create("Multiplier", &root->transform())->AddComponent<decortest::Label>();
        button = GameObject::Create("Multiply", &root->transform())->AddComponent<decortest::Button>();
        button->transform().SetPosition({3, 4, 0});
        animation = GameObject::Create("Bounce", &root->transform())->AddComponent<decortest::Animation>();
        label = object->AddComponent<CollectedFundsText>();
        label->root.Reset(root);
        label->amountText.SetTarget(amount->gameObject());
        label->multiplierText.SetTarget(multiplier->gameObject());
        label->multiplyButton.SetTarget(button->gameObject());
        label->multiplyAnimation.SetTarget(animation->gameObject());
        object->SetActive(true);
        // No App initialises in these tests, so the call that binds the label is made by hand.
        label->OnAppInitialized();
    }
    // Disables and enables the label, which makes it read the collected value afresh.
    void ShowAgain() {
        label->gameObject()->SetActive(false);
        label->gameObject()->SetActive(true);
    }
};

TEST_F(Label, ARewardedMultiplyCreditsTheProductAndTheLabelShowsIt) {
    int multiplied = 0;
    collector->OnFundsMultiplied().Subscribe([&] { ++multiplied; });
    collector->StartCollecting();
    // Collected before Show, because the label takes the value when it is enabled.
    collector->Collect(BigNumber(7));
    Show();
    EXPECT_EQ(amount->text, "7");
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(multiplier->text, "multiply_reward(2)");

    button->Click();
    // The multiplier is 2, so 7 collected becomes 14 credited, and the collector is left with 0.
    EXPECT_EQ(Coins(), "14");
    EXPECT_EQ(Collected(), "0");
    EXPECT_EQ(multiplied, 1);
    EXPECT_EQ(amount->text, "14");
    EXPECT_EQ(animation->plays, 1);
    EXPECT_FALSE(button->gameObject()->activeSelf());

    // A second multiply has nothing to multiply: no ad, no change.
    label->OnMultiplyClick();
    // Still the one ad asked for by the first click.
    EXPECT_EQ(ads->asked.size(), 1u);
    EXPECT_EQ(Coins(), "14");
    EXPECT_EQ(amount->text, "14");
    EXPECT_EQ(animation->plays, 1);
}

TEST_F(Label, EnablingShowsTheShortFormAndAMultiplyShowsFullDigits) {
    collector->StartCollecting();
    collector->Collect(BigNumber(1500));
    Show();
    // The expected short form comes from BigNumber itself; the next check makes sure that it
    // differs from the plain digits, as otherwise the test could not tell the two forms apart.
    EXPECT_EQ(amount->text, BigNumber(1500).ToString());
    EXPECT_NE(amount->text, "1500");
    button->Click();
    // 1500 times 2, written with all its digits and not in the short form.
    EXPECT_EQ(amount->text, "3000");

    // The label follows the value only when it is enabled again: now nothing is collected.
    collector->Collect(BigNumber(0));
    EXPECT_EQ(amount->text, "3000");
    ShowAgain();
    EXPECT_EQ(amount->text, "0");
    // With nothing collected the whole label is hidden, not just its text.
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(Label, EachStartShowsTheButtonExactlyWhenTheMultiplyIsOffered) {
    // With an interval of 2 and the counter at 0, the first start makes no offer and the second
    // does.
    config->showMultiplyButtonEveryLevel = 2;
    collector->State()->counter = 0;
    Show();
    collector->StartCollecting();
    EXPECT_FALSE(button->gameObject()->activeSelf());
    collector->StartCollecting();
    EXPECT_TRUE(button->gameObject()->activeSelf());

    // A refused ad changes nothing on the label; the value stays for the finish or the next begin.
    ads->watch = false;
    collector->Collect(BigNumber(5));
    // The label was shown before the 5 was collected, so it has to be enabled again to display it.
    ShowAgain();
    button->Click();
    EXPECT_EQ(amount->text, "5");
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_EQ(animation->plays, 0);
    EXPECT_EQ(Collected(), "5");
}

TEST_F(Label, WithoutACollectorModuleTheLabelDoesNothing) {
    // Has to be set before Show, since the label looks up its collector while it is being shown.
    collectorReady = false;
    Show();
    EXPECT_EQ(label->Collector(), nullptr);
    // No handler was attached, so a click on the button would prove nothing; the test calls
    // OnMultiplyClick directly further down.
    EXPECT_TRUE(button->listeners.empty());
    EXPECT_EQ(amount->text, "");
    EXPECT_EQ(multiplier->text, "");
    EXPECT_TRUE(root->activeSelf());  // as authored
    label->OnMultiplyClick();
    EXPECT_TRUE(ads->asked.empty());
}

TEST_F(Label, ADestroyedLabelStopsListeningToTheCollector) {
    // Counted relative to this number, so listeners that were there before do not matter.
    const size_t before = collector->OnStartedCollecting().Count();
    Show();
    EXPECT_EQ(collector->OnStartedCollecting().Count(), before + 1);
    // Destroyed immediately and not at the end of a frame, so the subscription must be gone by the
    // next check.
    platform::Object::DestroyImmediate(label->gameObject());
    EXPECT_EQ(collector->OnStartedCollecting().Count(), before);
    collector->StartCollecting();  // nothing left to call
}

// ---- the triggers ----

struct Triggers : CollectorParts {
    // A trigger box at the origin that collects `amount`.
    template <typename T = qorvane::fundscollector::FundsCollectorTrigger>
    T* Trigger(int amount, bool disableOnCollect = false) {
        GameObject* object = GameObject::Create("Coin");
        // Inactive until the amount and the flag are set, so that the trigger is enabled with its
        // final values.
        object->SetActive(false);
        object->AddComponent<platform::BoxCollider>()->isTrigger = true;
        T* trigger = object->AddComponent<T>();
        trigger->amount = BigNumber(amount);
        trigger->disableOnCollect = disableOnCollect;
        object->SetActive(true);
        return trigger;
    }
    // A moving body, away from the trigger; with `receiver` it collects.
    GameObject* Body(bool receiver) {
        GameObject* object = GameObject::Create(receiver ? "Piece" : "Stone");
        // Five units along x lies clear of the trigger at the origin.
        object->transform().SetPosition({5, 0, 0});
        object->AddComponent<platform::BoxCollider>();
        // Kinematic, so that the test alone moves the body and physics does not push it away.
        object->AddComponent<platform::Rigidbody>()->isKinematic = true;
        if (receiver) object->AddComponent<qorvane::fundscollector::FundsCollectorReceiver>();
        return object;
    }
    // The body moves into the trigger and out again, one physics step each.
    void PassThrough(GameObject* body) {
        body->transform().SetPosition({0.25f, 0, 0});
        platform::Physics::Simulate();
        // Leaving takes a step of its own; without it the next pass would continue the old contact
        // instead of starting a new one.
        body->transform().SetPosition({5, 0, 0});
        platform::Physics::Simulate();
    }
};

TEST_F(Triggers, AReceiverCollectsOncePerEnableAndOtherObjectsNever) {
    collector->StartCollecting();
    auto* trigger = Trigger(3);
    // The stone has a collider and a body but no receiver, so only the missing receiver can
    // explain that nothing is collected.
    GameObject* stone = Body(false);
    PassThrough(stone);
    EXPECT_EQ(Collected(), "0");
    EXPECT_FALSE(trigger->Collected());

    GameObject* piece = Body(true);
    PassThrough(piece);
    PassThrough(piece);
    // Two passes give 3 and not 6, because the trigger collects once while it stays enabled.
    EXPECT_EQ(Collected(), "3");
    EXPECT_TRUE(trigger->gameObject()->activeSelf());

    // Enabling again makes the trigger ready for another collection, so the next pass raises the
    // total from 3 to 6.
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
    PassThrough(piece);
    EXPECT_EQ(Collected(), "6");
    EXPECT_EQ(Coins(), "0");  // collected, not credited
}

TEST_F(Triggers, DisableOnCollectDeactivatesTheTrigger) {
    collector->StartCollecting();
    auto* trigger = Trigger(2, true);
    PassThrough(Body(true));
    EXPECT_EQ(Collected(), "2");
    EXPECT_FALSE(trigger->gameObject()->activeSelf());
}

TEST_F(Triggers, WithoutACollectorModuleAContactDoesNothing) {
    collectorReady = false;
    auto* trigger = Trigger(4);
    GameObject* piece = Body(true);
    PassThrough(piece);
    // A contact that finds no collector does not use up the trigger, which is why the same one can
    // still collect its 4 once the module is there.
    EXPECT_FALSE(trigger->Collected());
    collectorReady = true;
    collector->StartCollecting();
    PassThrough(piece);
    EXPECT_EQ(Collected(), "4");
}

TEST_F(Triggers, TheTwoDimensionalKindCollectsByTheSameRulesFromItsOwnContacts) {
    collector->StartCollecting();
    auto* trigger = Trigger<qorvane::fundscollector::FundsCollectorTrigger2D>(5);
    GameObject* piece = Body(true);
    PassThrough(piece);  // a 3D contact does not reach it
    EXPECT_EQ(Collected(), "0");
    // Called by hand, since the physics steps of PassThrough raise only 3D contacts.
    trigger->OnTriggerEnter2D(*piece);
    trigger->OnTriggerEnter2D(*piece);
    trigger->OnTriggerEnter2D(*Body(false));
    // One 5 from the three calls: the second meets a trigger that has already collected, and the
    // third object has no receiver.
    EXPECT_EQ(Collected(), "5");
}

}  // namespace
