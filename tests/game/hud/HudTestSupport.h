/*
 * Lets a test drive the game's windows by hand and see what they ask of the game. The fixture
 * installs lookup hooks that hand out the fakes, sets up the currency and the collector, then
 * builds the canvases, reads the templates and starts the manager. A test sets the phase on the
 * fake game, clicks buttons, steps frames and reads the recorded calls; a promised game call stays
 * pending until the test resolves or rejects it by name. The hooks, time scale and screen size are
 * shared by the whole process, so the fixture's destructor puts them back.
 */
#pragma once
// The game's windows on a headless windows manager, served from their shipped templates, over a
// fake game shell whose calls are recorded and whose promises the test settles, a real funds
// collector on a real currency and save storage, a real frame timer, recording fakes of the ads
// wrapper and the sound module, and a localization fake that shows "key|arg".
#include "tests/game/GameLayers.h"
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "game/boot/GameBootTypes.h"
#include "game/hud/GameHud.h"
#include "game/hud/LevelCompletedWindow.h"
#include "game/hud/LevelFailedWindow.h"
#include "game/shell/FundsCollector.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ShellLookups.h"
#include "game/shell/ShellTypes.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/input/InputSystem.h"
#include "platform/json/JsonText.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "services/ads/IAdsWrapper.h"
#include "tests/economy/EconomyTestSupport.h"
#include "tests/support/Catalog.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/adapters/ButtonWrapper.h"
#include "ui/adapters/UiFrameworkTypes.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/WindowsManager.h"

namespace hudtest {

using qorvane::core::HyperCasualGamePhase;
using vantor::core::BigNumber;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;
using vantor::core::PromiseState;

// The game shell as the windows see it. Every call is recorded by name; the promised calls
// answer with a pending promise kept under that name (the latest one), unless `settle` says how.
class FakeGame : public vantor::core::Module, public qorvane::core::IHyperCasualGame {
public:
    // Holds names in call order, including ProceedToNextLevel, which has no promise.
    std::vector<std::string> calls;
    // There is one slot per name: a second call replaces the first promise, which can then no
    // longer be settled from here. Settling empties the slot.
    std::map<std::string, PromisePtr<>> pending;
    bool hasLevel = true;
    int levelNumber = 1;
    // Runs on BeginLevel, as the puzzle level's begin does with the collector.
    std::function<void()> onBegin;

    qorvane::hypercasual::views::ILevelContext* CurrentLevel() const override {
        // The address 1 only stands for "not null". There is no object behind it, so it suits code
        // that compares the level with null and must not be dereferenced.
        return hasLevel ? reinterpret_cast<qorvane::hypercasual::views::ILevelContext*>(1) : nullptr;
    }
    vantor::core::IStatefulEvent<HyperCasualGamePhase>& CurrentPhase() override { return phase; }
    platform::Event<>& OnLevelLoaded() override { return loaded; }
    platform::Event<>& OnLevelCompleted() override { return completed; }
    platform::Event<std::shared_ptr<vantor::core::ViewLink>>& OnSceneLoaded() override { return sceneLoaded; }
    IPromisePtr<> LoadScene(std::shared_ptr<vantor::core::ViewLink>) override { return Call("LoadScene"); }
    IPromisePtr<> LoadActiveScene() override { return Call("LoadActiveScene"); }
    qorvane::hypercasual::views::SceneView* ActiveScene() const override { return nullptr; }
    std::shared_ptr<vantor::core::ViewLink> ActiveSceneLink() const override { return nullptr; }
    IPromisePtr<> LoadLevel(int) override { return Call("LoadLevel"); }
    IPromisePtr<> LoadCurrentLevel() override { return Call("LoadCurrentLevel"); }
    IPromisePtr<> CompleteLevel() override { return Call("CompleteLevel"); }
    IPromisePtr<> BeginLevel() override {
        // The hook runs before the call is recorded and its promise made, so the collector's
        // credit and new start are done when the caller gets the promise.
        if (onBegin) onBegin();
        return Call("BeginLevel");
    }
    IPromisePtr<> FailLevel() override { return Call("FailLevel"); }
    IPromisePtr<> RestartLevel() override { return Call("RestartLevel"); }
    IPromisePtr<> SkipLevel() override { return Call("SkipLevel"); }
    void ProceedToNextLevel() override {
        calls.push_back("ProceedToNextLevel");
        // The number goes up at once, so a LoadCurrentLevel that follows already concerns the next
        // level.
        ++levelNumber;
    }
    int CurrentLevelNumber() const override { return levelNumber; }

    void SetPhase(HyperCasualGamePhase p) { phase.SetValue(p); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
    // The call must have been made and not settled yet, or the slot is null. The slot is emptied
    // before Resolve runs the callbacks, so a callback that makes the same call again can store
    // its new promise without losing it.
    void Resolve(const std::string& name) { std::exchange(pending[name], nullptr)->Resolve(); }
    void Reject(const std::string& name, const std::string& message) {
        // Empties the slot first, as Resolve does, and needs a pending call in the same way.
        // Listeners receive the message inside a platform::Exception.
        std::exchange(pending[name], nullptr)->Reject(std::make_exception_ptr(platform::Exception(message)));
    }

    vantor::core::StatefulEvent<HyperCasualGamePhase> phase{HyperCasualGamePhase::InTransition};

private:
    IPromisePtr<> Call(const std::string& name) {
        calls.push_back(name);
        auto promise = Promise<>::Create();
        pending[name] = promise;
        return promise;
    }
    platform::Event<> loaded, completed;
    platform::Event<std::shared_ptr<vantor::core::ViewLink>> sceneLoaded;
};

struct FakeAds : vantor::core::Module, qorvane::core::IAdsWrapper {
    int interstitials = 0;
    void SetAdsRemoved(std::function<bool()>) override {}
    IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>&, bool) override {
        // The ad promises are settled from the start, so a test never has to finish an ad before
        // the window can go on.
        return Promise<bool>::Resolved(true);
    }
    IPromisePtr<> ShowInterstitial(const std::optional<std::string>&) override {
        // Only this method counts; an interstitial after a refused rewarded ad is left out of the
        // number.
        ++interstitials;
        return Promise<>::Resolved();
    }
    IPromisePtr<> ShowInterstitialAfterRewardedAdRefused(const std::optional<std::string>&) override {
        return Promise<>::Resolved();
    }
    void SetBannerShown(bool) override {}
    bool IsRewardedReady() override { return true; }
};

// "key|arg1|arg2".
class ArgsLocalization : public uitest::FakeLocalization {
public:
    std::string GetText(std::string_view key) override { return std::string(key); }
    // The key "level_number" with the argument 3 becomes "level_number|3", so a test sees both
    // which text was asked for and with what values.
    std::string GetText(std::string_view key, const vantor::core::FormatArguments& args) override {
        std::string text(key);
        for (const auto& arg : args) {
            std::string piece;
            arg.TryToText("", piece);
            text += "|" + piece;
        }
        return text;
    }
};

using testsupport::ReadContentJson;

// The fakes outlive the runtime (a base constructed first goes last), so windows and scenarios
// destroyed with the scene still find the game they listen to.
struct HudFakes {
    std::shared_ptr<FakeGame> game = std::make_shared<FakeGame>();
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<uitest::FakeSound> sound = std::make_shared<uitest::FakeSound>();
    std::shared_ptr<ArgsLocalization> local = std::make_shared<ArgsLocalization>();
};

// HudFakes has to stay the first base, since bases are destroyed in reverse order.
struct HudFixture : HudFakes, economytest::EconomyFixture {
    // Null until the constructor body creates it. The lookup hook reads this member at each call,
    // so it can be installed earlier.
    std::shared_ptr<qorvane::fundscollector::FundsCollector> collector;
    vantor::core::CoroutineTimer* timer = nullptr;
    platform::GameObject* templatesRoot = nullptr;
    vantor::core::WindowsManager* manager = nullptr;
    // A null value means the template's root carried no Window component; the loader treats it
    // like an unknown address.
    std::map<std::string, vantor::core::Window*> templates;  // by address

    // A cap of "0" does not limit the balance: tests with this default reach 8 coins, while a cap
    // of "5" stops them at 5.
    HudFixture() : HudFixture("0", "0") {}
    HudFixture(const std::string& initialCoins, const std::string& coinCap) {
        auto& registry = economytest::Registry();
        // The types have to be registered before MakeManager, because the template reader builds
        // objects from this same registry.
        gametest::RegisterEveryLayer(registry);
        timer = vantor::core::CoroutineTimer::Create();

        qorvane::hypercasual::ShellLookups::Hooks shell;
        // Each hook captures this fixture and looks the member up when called, so the hooks are
        // valid only as long as the fixture lives.
        shell.timer = [this]() -> vantor::core::ITimer* { return timer; };
        shell.game = [this]() -> qorvane::core::IHyperCasualGame* { return game.get(); };
        shell.storage = [this]() -> vantor::core::ISaveStorage* { return storage.get(); };
        shell.ads = [this]() -> std::shared_ptr<qorvane::core::IAdsWrapper> { return ads; };
        shell.collector = [this]() -> std::shared_ptr<qorvane::core::IFundsCollector> { return collector; };
        qorvane::hypercasual::ShellLookups::Install(std::move(shell));
        vantor::core::AppLookups::Hooks app;
        app.timer = [this]() -> vantor::core::ITimer* { return timer; };
        app.sound = [this]() -> std::shared_ptr<vantor::sound::ISoundManager> { return sound; };
        app.localization = [this]() -> std::shared_ptr<vantor::core::ILocalizationManager> { return local; };
        // Whatever state is asked for, the action runs at once, and the app reports itself
        // initialized, so no window waits for a boot that does not happen here.
        app.waitForState = [](vantor::core::AppState, std::function<void()> action) { action(); };
        app.initialized = [] { return true; };
        vantor::core::AppLookups::Install(std::move(app));

        AddCurrency("Funds/Coins", initialCoins, coinCap);
        Preload();
        auto config = std::make_shared<qorvane::fundscollector::FundsCollectorConfig>();
        // This path must match the currency added above, or the collector has no balance to
        // credit.
        config->funds = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Coins");
        collector = std::make_shared<qorvane::fundscollector::FundsCollector>();
        collector->config = config;
        collector->Init();
        // The puzzle level's begin: what is still collected reaches the currency, then a new start.
        game->onBegin = [this] {
            // The credit comes before the new start. With 8 collected and a balance of 0,
            // BeginLevel leaves a balance of 8. A null source skips the credit but collecting
            // still starts.
            if (auto source = collector->FundsSource()) source->Add(collector->CollectedFunds().Value());
            collector->StartCollecting();
        };

        // Comes last so that the hooks and the collector are in place before any template is read
        // or window shown.
        MakeManager();
    }
    ~HudFixture() override {
        // The hooks point into this fixture and would otherwise be called after it is gone.
        vantor::core::AppLookups::Reset();
        qorvane::hypercasual::ShellLookups::Reset();
        // Done here rather than in the tests, so that a test that stops early at a failed
        // assertion does not pass its time scale on to the next one.
        platform::Time::SetTimeScale(1);
        platform::ui::Canvas::SetScreenSize(540, 960);
    }

    void MakeManager() {
        // The click positions in the tests rely on this size; the middle of the screen, for
        // example, is (270, 480).
        platform::ui::Canvas::SetScreenSize(540, 960);
        platform::InputSystem::Main().AttachTo(runtime);
        templatesRoot = platform::GameObject::Create<platform::ui::RectTransform>("Templates");
        // Under an inactive parent the templates do not run as live windows, even after the reader
        // activates them.
        templatesRoot->SetActive(false);
        auto* managerObject = platform::GameObject::Create<platform::ui::RectTransform>("WindowsManager");
        // Each canvas type gets its own root canvas under the manager's object, all of them
        // present before the manager is initialized.
        for (auto type : {vantor::core::CanvasType::HUD, vantor::core::CanvasType::Window, vantor::core::CanvasType::Overlay}) {
            auto* canvas = platform::GameObject::Create<platform::ui::RectTransform>(
                vantor::core::CanvasTypeName(type) + "Canvas", &managerObject->transform());
            canvas->AddComponent<platform::ui::Canvas>();
            canvas->AddComponent<vantor::core::RootCanvas>()->SetType(type);
        }
        manager = managerObject->AddComponent<vantor::core::WindowsManager>();
        // Stands in for asset loading and answers with a promise that is already settled, so no
        // frames are needed for a load. It searches the map at each call, which is why it can be
        // set before the templates are read.
        manager->templateLoader = [this](const std::string& address) -> IPromisePtr<vantor::core::Window*> {
            auto found = templates.find(address);
            if (found == templates.end() || !found->second)
                return Promise<vantor::core::Window*>::Rejected(
                    std::make_exception_ptr(platform::NotFoundException("Cannot load value from link: " + address)));
            return Promise<vantor::core::Window*>::Resolved(found->second);
        };
        // The shipped templates, read as the asset system reads them.
        auto windowCatalog = ReadContentJson("game/windows/catalog.json");
        // A missing catalog fails the test but does not stop it; the map stays empty and every
        // window request is then rejected.
        EXPECT_TRUE(windowCatalog);
        if (windowCatalog)
            for (const auto& entry : (*windowCatalog)["assets"]) {
                const std::string address = entry["address"].get<std::string>();
                auto document = ReadContentJson(entry["file"].get<std::string>());
                EXPECT_TRUE(document) << address;
                // A missing file fails the test and leaves its address out of the map, while the
                // other templates are still read.
                if (!document) continue;
                platform::ObjectTreeReader reader(economytest::Registry(), address);
                platform::GameObject* root = reader.AddRoot(*document, &templatesRoot->transform());
                reader.ReadFields();
                // Activation follows the reading of the fields, so components do not start with
                // unset values.
                reader.Activate();
                templates[address] = root ? root->GetComponent<vantor::core::Window>() : nullptr;
            }
        // Needs the canvases, the loader and the filled map from the steps above.
        manager->Init();
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) runtime.Step(dt);
    }
    // Long enough for any queued show or hide and its animation.
    void Settle() { Frames(90); }
    // Seconds of frames at 1/60 s.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    template <typename W>
    W* Fetch() {
        W* out = nullptr;
        // The callback writes to a local, so the promise has to settle within this call, as it
        // does with the loader above. A window that cannot be loaded leaves the result null.
        manager->GetWindow<W>()->Done([&out](W* w) { out = w; });
        return out;
    }
    template <typename W>
    W* ShowNow() {
        manager->Show<W>();
        // Steps 90 frames, 1.5 s at 1/60 s, so a wait that began with the show is already that far
        // along when ShowNow returns.
        Settle();
        return Fetch<W>();
    }
    template <typename W>
    bool Shown() {
        W* w = Fetch<W>();
        return w && w->IsShown();
    }
    static void Click(const vantor::core::GenericButton& button) {
        auto* target = button.SceneObject() ? button.SceneObject()->GetComponent<platform::ui::Button>() : nullptr;
        ASSERT_NE(target, nullptr);
        // Raises the event directly, past any check for a visible or interactable button. A
        // repeated click that has no effect was therefore refused by the window's own handler.
        // ClickAt covers the pointer route.
        target->onClick.Raise();
    }
    // A pointer click at a screen point (from the bottom left), through the UI event system.
    void ClickAt(float x, float y) {
        // The event system is made at the first pointer click and reused afterwards. It does not
        // read the input system, so only these calls drive it.
        if (!events) {
            events = platform::GameObject::Create("EventSystem")->AddComponent<platform::ui::EventSystem>();
            events->driveFromInput = false;
        }
        events->Click({x, y});
    }
    platform::ui::EventSystem* events = nullptr;
    static bool Active(const vantor::core::GenericButton& button) {
        // Looks at the button's own flag, so a button under an inactive parent can still count as
        // active. A button without a scene object counts as inactive.
        return button.SceneObject() && button.SceneObject()->activeSelf();
    }
    // Reads the currency only; coins still held by the collector are not included.
    std::string Coins() { return Balance(collector->FundsSource()); }
    // A level's begin and its completion with `reward`.
    void PlayLevel(int reward) {
        // The begin has to come before Collect, since it starts a new collection. It also credits
        // what an earlier level left: after two levels of 8 without a fly-out, the first 8 are in
        // the balance.
        game->BeginLevel();
        game->SetPhase(HyperCasualGamePhase::IsPlaying);
        collector->Collect(BigNumber(reward));
        game->SetPhase(HyperCasualGamePhase::InTransition);
        game->SetPhase(HyperCasualGamePhase::LevelCompleted);
    }
};

}  // namespace hudtest
