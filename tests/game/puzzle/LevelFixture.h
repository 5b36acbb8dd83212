/*
 * Sets up a complete puzzle level run in one process and gives tests short verbs to drive it. A
 * test first fills in `gifts` and `holdBegin`, adjusts the view makers and adds its levels;
 * Start() then turns these into assets, a collector and a shell. Play() loads and begins a level,
 * after which swipes and taps travel as scripted pointer input through Step(), whose frames also
 * process the active views. The static lookups reach the fixture through lambdas that capture it,
 * so the destructor unhooks them before the members go.
 */
#pragma once
// The puzzle level played through the real level shell, headless at 60 frames per second.
//
// Level templates are built with LevelBuilder from drawn rows or level files and copied by the shell
// (so every puzzle type goes through registration and reference remapping). The level config, the
// two currencies and the skins are data assets of an in-memory catalog read through the asset
// system. The piece, the skin views and the pickups are made in code by a view factory over real
// view pools; it can hold its answers back to model templates that are still loading. The funds
// collector is the real module; the skin manager, the sounds and the level transition are small
// fakes that record what they are asked.
#include "tests/game/GameLayers.h"
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/cache/AssetCache.h"
#include "assets/links/AudioClipLink.h"
#include "assets/links/LinkServices.h"
#include "assets/save/SaveStorageManager.h"
#include "assets/views/IViewFactory.h"
#include "assets/views/ViewPool.h"
#include "economy/core/FundsSourceLink.h"
#include "game/puzzle/Block.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelBuilder.h"
#include "game/puzzle/LevelItem.h"
#include "game/puzzle/Player.h"
#include "game/puzzle/PlayerIdleBehaviour.h"
#include "game/puzzle/PuzzleLookups.h"
#include "game/puzzle/PuzzleTypes.h"
#include "game/puzzle/SkinView.h"
#include "game/puzzle/SwipeInput.h"
#include "game/shell/FundsCollector.h"
#include "game/shell/HyperCasualGame.h"
#include "game/shell/IBeginLevelHandler.h"
#include "game/shell/ILevelTransition.h"
#include "game/shell/ShellLookups.h"
#include "game/shell/ToolkitHandlers.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/CoroutineTimer.h"
#include "meta/skins/ISkinManager.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/SwipeDirection.h"
#include "tests/game/puzzle/SwipeDrags.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Preload.h"
#include "tests/support/Catalog.h"

namespace leveltest {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using qorvane::core::HyperCasualGamePhase;
using tessary::core::Block;
using tessary::core::Level;
using tessary::core::LevelItem;
using tessary::core::Player;
using tessary::tools::SwipeDirection;
using vantor::core::BigNumber;
using vantor::core::IView;
using vantor::core::PromiseState;
using vantor::core::ViewLink;

// Frame counts in the tests follow from this step: a pickup's 0.5 second rise takes 30 frames, so
// a wait of 40 covers it.
constexpr float kDt = 1.0f / 60;
const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);

// Views made in code, one real pool per link path. With `holdPaths` the answers for those paths
// wait until Release().
class CodeViews : public vantor::core::Module, public vantor::core::IViewFactory {
public:
    using Maker = std::function<IView*(platform::Transform& home)>;
    // Read on the first request for a path only. Once that path has a pool, changing or erasing
    // its entry has no effect; erasing it earlier makes every request for the path fail.
    std::map<std::string, Maker> makers;
    // Checked at the moment of the request, so emptying this list later does not let go of answers
    // already held; only Release() does.
    std::vector<std::string> holdPaths;
    GameObject* home = GameObject::Create("Views");

    // True only after a first request has made the pool, so a path whose answer is still held and
    // was never served counts as not loaded.
    bool IsLoaded(const std::shared_ptr<ViewLink>& link) const override { return pools.count(link->GetPath()) != 0; }
    // Answers at once even for a path in `holdPaths`; only the asynchronous call can be held back.
    // A path without a maker gives null.
    IView* CreateView(const std::shared_ptr<ViewLink>& link, std::string_view) override {
        auto pool = Pool(link->GetPath());
        return pool ? pool->TakeView() : nullptr;
    }
    // Resolves without making a pool, so IsLoaded() stays false after a warm-up.
    vantor::core::IPromisePtr<> WarmUpView(const std::shared_ptr<ViewLink>&, int, std::string_view) override {
        return vantor::core::Promise<>::Resolved();
    }
    // Unless the path is held, the callback runs before this call returns, so callers must be
    // ready to receive the view from inside their own request.
    void CreateViewAsync(const std::shared_ptr<ViewLink>& link, ViewAction onLoad, FailCallback onError,
                         std::string_view) override {
        // A null link becomes the path "null", which has no maker and so ends in the error
        // callback.
        const std::string path = link ? link->GetPath() : "null";
        // Path and callbacks are captured by value because a held answer outlives this call. The
        // pool is looked up when the answer runs, so a view is taken at Release() time and not at
        // request time.
        auto answer = [this, path, onLoad, onError] {
            auto pool = Pool(path);
            if (!pool) {
                if (onError) onError(platform::MakeError<platform::NotFoundException>("No view template " + path));
                return;
            }
            onLoad(pool->TakeView());
        };
        if (std::find(holdPaths.begin(), holdPaths.end(), path) != holdPaths.end())
            held.push_back(answer);
        else
            answer();
    }
    // Held answers are kept: they still take a view from their pool when Release() runs them.
    void ReturnEverythingToPool() override {
        for (auto& [path, pool] : pools) pool->ReturnAll();
    }
    IView* FindActiveView(const std::shared_ptr<ViewLink>& link) override {
        auto it = pools.find(link->GetPath());
        if (it == pools.end() || it->second->ActiveItems().empty()) return nullptr;
        return it->second->ActiveItems().front();
    }

    void Release() {
        // The list is moved out before it is run, because a callback may ask for another held
        // path. That request then joins the fresh `held` list and waits for the next Release()
        // instead of growing the list being walked.
        auto pending = std::move(held);
        held.clear();
        for (auto& answer : pending) answer();
    }
    // Every active view's frame, as the view factory runs it.
    void ProcessAll(float dt) {
        // Processing a view may request a path that has no pool yet; inserting into a std::map
        // leaves this loop's iterators valid.
        for (auto& [path, pool] : pools)
            for (IView* view : pool->ActiveItems()) view->Process(dt);
    }
    // A path that was never served gives an empty list, so tests can compare sizes without
    // checking for a pool first.
    std::vector<IView*> Active(const std::string& path) const {
        auto it = pools.find(path);
        return it == pools.end() ? std::vector<IView*>{} : it->second->ActiveItems();
    }
    int Idle(const std::string& path) const {
        auto it = pools.find(path);
        return it == pools.end() ? 0 : it->second->CurrentCapacity();
    }

private:
    // Finds the path's pool or makes it on first use. Null means that no maker is registered,
    // which the callers turn into a null view or an error callback.
    std::shared_ptr<vantor::core::ViewPool> Pool(const std::string& path) {
        if (auto it = pools.find(path); it != pools.end()) return it->second;
        auto maker = makers.find(path);
        if (maker == makers.end()) return nullptr;
        // The pool keeps its own copy of the maker and calls it whenever it needs a further view,
        // so it does not depend on the `makers` entry staying in place.
        Maker make = maker->second;
        auto pool = vantor::core::ViewPool::Create([this, make] { return make(home->transform()); });
        pools[path] = pool;
        return pool;
    }
    std::map<std::string, std::shared_ptr<vantor::core::ViewPool>> pools;
    // Answers in the order they were asked for, which is also the order Release() runs them in.
    std::vector<std::function<void()>> held;
};

// One owner; equipping raises the event as the skin manager does.
class FakeSkins : public vantor::core::Module, public qorvane::core::ISkinManager {
public:
    // AddLevel() gives this same link to the level templates as their skin owner, so the owner
    // raised in EquipSkin() matches the one the level was built with.
    qorvane::core::SkinOwnerLinkPtr owner = vantor::core::Link::Create<qorvane::shareddata::skins::SkinOwnerLink>("Skins/Owner");
    // Null until Start() sets it directly, without raising the event; skins equipped later go
    // through EquipSkin().
    qorvane::core::SkinLinkPtr equipped;

    qorvane::core::SkinEvent& OnRandomSkinUnlocked() override { return randomUnlocked; }
    qorvane::core::SkinOwnerEvent& OnSkinUnlocked() override { return unlocked; }
    qorvane::core::SkinOwnerEvent& OnSkinEquipped() override { return equippedEvent; }
    void EquipSkin(const qorvane::core::SkinLinkPtr& skin) override {
        // Stored before the event is raised, so a listener that calls GetEquippedSkin() already
        // gets the new skin.
        equipped = skin;
        equippedEvent.Raise(skin, owner);
    }
    // Ignores which owner is asked about, since there is only one.
    qorvane::core::SkinLinkPtr GetEquippedSkin(const qorvane::core::SkinOwnerLinkPtr&) override { return equipped; }
    const std::vector<qorvane::core::SkinOwnerLinkPtr>& GetOwners() override { return owners; }
    vantor::core::IPromisePtr<bool> ObtainSkin(const qorvane::core::SkinLinkPtr&) override {
        return vantor::core::Promise<bool>::Resolved(false);
    }
    vantor::core::IPromisePtr<qorvane::core::SkinLinkPtr> ObtainRandomSkin(
        const qorvane::core::SkinCollectionLinkPtr&) override {
        return vantor::core::Promise<qorvane::core::SkinLinkPtr>::Resolved(nullptr);
    }
    qorvane::core::SkinInfo GetSkinInfo(const qorvane::core::SkinLinkPtr&) override { return {true, true, false}; }
    bool IsRandomSkinAvailable(const qorvane::core::SkinCollectionLinkPtr&) override { return false; }
    void SetSkinVisible(const qorvane::core::SkinLinkPtr&) override {}

private:
    qorvane::core::SkinEvent randomUnlocked;
    qorvane::core::SkinOwnerEvent unlocked, equippedEvent;
    // Copies `owner`, which must therefore stay declared above it: members are initialised in
    // declaration order.
    std::vector<qorvane::core::SkinOwnerLinkPtr> owners{owner};
};

struct Sounds : vantor::core::IClipPlayer {
    // Paths in playing order, one entry per call, so a sound played twice counts twice.
    std::vector<std::string> played;
    void PlayOnce(vantor::core::AudioClipLink& clip, vantor::sound::SoundType, float) override {
        played.push_back(clip.GetPath());
    }
    // Loops are not recorded, so Count() speaks for one-shot sounds only.
    void PlayLoop(vantor::core::AudioClipLink&, vantor::sound::SoundType, float) override {}
    int Count(const std::string& path) const { return static_cast<int>(std::count(played.begin(), played.end(), path)); }
};

// Disposes the previous level and hands over the template of the link's path.
struct Transition : qorvane::hypercasual::behaviours::ILevelTransition {
    // Keyed by the link path that AddLevel() makes, such as "Levels/0".
    std::map<std::string, GameObject*> templates;
    // Never in transition, because DoLevelTransition() settles its promise before it returns.
    bool IsInTransition() const override { return false; }
    vantor::core::IPromisePtr<qorvane::hypercasual::views::ILevelContext*> DoLevelTransition(
        qorvane::hypercasual::views::ILevelContext* previous,
        const std::shared_ptr<vantor::core::EngineComponentLink>& link) override {
        using Result = vantor::core::Promise<qorvane::hypercasual::views::ILevelContext*>;
        auto result = Result::Create();
        // Disposal comes before the lookup, so the previous level is gone even when the new path
        // is unknown and the promise is rejected.
        if (previous) previous->Dispose();
        auto it = templates.find(link->GetPath());
        if (it == templates.end())
            result->Reject(platform::MakeError<platform::KeyNotFoundException>("No level " + link->GetPath()));
        else
            result->Resolve(it->second->GetComponent<qorvane::hypercasual::views::ILevelContext>());
        return result;
    }
};

// A begin handler that holds the begin chain until released.
struct HoldingBeginHandler : platform::Component, qorvane::hypercasual::IBeginLevelHandler {
    // Null until the shell first calls Handle(), and replaced on each later call. The test
    // resolves it to let the begin chain go on; until then the phase stays InTransition.
    vantor::core::PromisePtr<> pending;
    int Priority() const override { return 100; }
    vantor::core::IPromisePtr<> Handle() override {
        pending = vantor::core::Promise<>::Create();
        return pending;
    }
};

// AddContent() pastes these values into the level config's JSON, so they must be set before
// Start().
struct GiftSettings {
    int giftItemEveryLevel = 0;
    float chanceOfKey = 0;
    // Raw JSON text of an array, inserted without quotes. For example, [{"amount": 4, "chance":
    // 1}] draws four gifts every time.
    std::string itemsAmountChance = "[]";
};

// `views` and `templates` create game objects in their initialisers, before the constructor body
// runs, so `runtime` is declared above them. Destruction runs the other way round, after the
// destructor body has cleared the static hooks.
class LevelFixture : public ::testing::Test {
protected:
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    testsupport::TempPrefs tempPrefs{"level-test"};
    // Refers into `tempPrefs`, so it must be declared after it.
    const std::filesystem::path& folder = tempPrefs.folder();
    std::shared_ptr<platform::AssetCatalog> catalog = std::make_shared<platform::AssetCatalog>();
    // Null until Start(), because it is made from the finished catalog.
    std::unique_ptr<platform::AssetSystem> assets;
    std::unique_ptr<vantor::core::SaveStorageManager> storage;
    vantor::core::CoroutineTimer* timer = nullptr;
    std::shared_ptr<CodeViews> views = std::make_shared<CodeViews>();
    std::shared_ptr<FakeSkins> skins = std::make_shared<FakeSkins>();
    std::shared_ptr<Sounds> sounds = std::make_shared<Sounds>();
    std::shared_ptr<qorvane::fundscollector::FundsCollector> collector;
    GameObject* templates = GameObject::Create("Templates");
    GameObject* shellObject = nullptr;
    qorvane::hypercasual::HyperCasualGame* shell = nullptr;
    std::shared_ptr<qorvane::hypercasual::HyperCasualConfig> config =
        std::make_shared<qorvane::hypercasual::HyperCasualConfig>();
    Transition transition;
    platform::Camera* camera = nullptr;
    // A fixed seed makes the gift draws the same on every run.
    platform::Random random{11};
    // Every phase change in order, recorded from just before the shell's Init().
    std::vector<HyperCasualGamePhase> phases;
    GiftSettings gifts;

    LevelFixture() {
        gametest::RegisterEveryLayer();
        runtime.Boot();
        storage = std::make_unique<vantor::core::SaveStorageManager>();
        storage->Init();
        vantor::core::LinkServices::SetStorageProvider([this] { return static_cast<vantor::core::ISaveStorage*>(storage.get()); });
        timer = vantor::core::CoroutineTimer::Create();
        // Switched off before any template is built under it, so the templates stay inactive in
        // the hierarchy and do not play as levels themselves.
        templates->SetActive(false);
        platform::InputSystem::Main().SetPointerOverUiQuery(nullptr);
        platform::InputSystem::Main().EnsureAttached();
        vantor::core::AudioClipLink::SetPlayerLookup(
            [this] { return std::static_pointer_cast<vantor::core::IClipPlayer>(sounds); });

        // The hooks read the members when they are called, not now. `shell` and `collector` are
        // still null here and are found once Start() has set them.
        qorvane::hypercasual::ShellLookups::Hooks hooks;
        hooks.views = [this]() -> vantor::core::IViewFactory* { return views.get(); };
        hooks.timer = [this]() -> vantor::core::ITimer* { return timer; };
        hooks.game = [this]() -> qorvane::core::IHyperCasualGame* { return shell; };
        hooks.storage = [this]() -> vantor::core::ISaveStorage* { return storage.get(); };
        hooks.collector = [this]() -> std::shared_ptr<qorvane::core::IFundsCollector> { return collector; };
        qorvane::hypercasual::ShellLookups::Install(std::move(hooks));
        tessary::core::PuzzleLookups::Install({[this] { return std::static_pointer_cast<qorvane::core::ISkinManager>(skins); }});

        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        camera = camObject->AddComponent<platform::Camera>();
        // The expected camera distances in the tests rest on this ratio. A level 1.5 wide with a
        // 60 degree field of view (1.0472 radians) gives 1.5 / (1.0472 * 0.5625) = 2.5465.
        camera->SetAspect(0.5625f);
        camObject->transform().SetEulerAngles(Vector3(90, 0, 0));  // looking straight down

        MakeViews();
        // The only place where the views get their frame. It is tied to the runtime, so every
        // stepped frame processes them, including frames spent waiting for a load.
        runtime.AddFrameCallback([this] { views->ProcessAll(platform::Time::deltaTime()); });
    }
    // Runs before any member is destroyed. The lookups go first, so nothing that is torn down
    // afterwards can reach the fixture through them; pools and cached assets follow, while the
    // asset system still exists.
    ~LevelFixture() override {
        qorvane::hypercasual::ShellLookups::Reset();
        tessary::core::PuzzleLookups::Reset();
        vantor::core::AudioClipLink::SetPlayerLookup(nullptr);
        vantor::core::ViewPool::DisposeAllPools();
        vantor::core::AssetCache::Dispose();
        assets.reset();
        // The provider reads `storage`, so it is cleared before the storage is destroyed.
        vantor::core::LinkServices::SetStorageProvider(nullptr);
        storage.reset();
    }

    // ---- content
    void AddData(const std::string& address, const std::string& content, const std::string& type) {
        platform::AssetEntry e;
        e.address = address;
        e.kind = platform::AssetKind::DataAsset;
        e.content = content;
        e.labels = {"Prewarm"};
        e.type = type;
        catalog->Add(std::move(e));
    }
    void AddContent() {
        // Both currencies start at zero, so a balance read in a test is exactly what that test
        // earned. A maximum of "0" does not act as a cap: the ring test expects 8 coins.
        const std::string currency = R"({"initialAmount": {"stringValue": "0"}, "maxAmount": {"stringValue": "0"}})";
        AddData("Funds/Coins", currency, "Qorvane.Core.SharedData.Funds.FundsSource");
        AddData("Funds/Keys", currency, "Qorvane.Core.SharedData.Funds.FundsSource");
        AddData("Skins/Owner", "{}", "Qorvane.SharedData.Skins.SkinOwner");
        AddData("Skins/Red", R"({"view": {"Path": "Views/SkinRed"}, "isDefault": true})", "Qorvane.SharedData.Skins.Skin");
        AddData("Skins/Blue", R"({"view": {"Path": "Views/SkinBlue"}})", "Qorvane.SharedData.Skins.Skin");
        // Built from `gifts` as text. With {1, 1, ...} the middle part reads "giftItemEveryLevel":
        // 1, "chanceOfKey": 1.000000, since std::to_string writes six decimals.
        AddData("Configs/Level",
                R"({"player": {"Path": "Views/Piece"}, "cameraOffset": 0, "confettiSfx": {"Path": "Sounds/Confetti"},
                    "swipeSfx": {"Path": "Sounds/Swipe"}, "coin": {"Path": "Views/Coin"}, "key": {"Path": "Views/Key"},
                    "giftItemEveryLevel": )" +
                    std::to_string(gifts.giftItemEveryLevel) + R"(, "chanceOfKey": )" + std::to_string(gifts.chanceOfKey) +
                    R"(, "itemsAmountChance": )" + gifts.itemsAmountChance + "}",
                "Tessary.Configs.LevelConfig");
    }

    // ---- views made in code
    void MakeViews() {
        views->makers["Views/Piece"] = [](platform::Transform& home) -> IView* {
            GameObject* go = GameObject::Create("Piece", &home);
            go->AddComponent<tessary::core::SwipeInput>();
            auto* piece = go->AddComponent<Player>();
            piece->speed = 10;
            // A straight line from 0 to 1, so the move has no easing.
            piece->moveCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
            piece->scaleCurve = platform::AnimationCurve::Linear(0, 0.8f, 1, 1);
            GameObject* trail = GameObject::Create("Trail", &go->transform());
            piece->particles = trail->AddComponent<platform::ParticleSystem>();
            return piece;
        };
        for (auto [path, color] : {std::pair{"Views/SkinRed", kRed}, std::pair{"Views/SkinBlue", kBlue}}) {
            // The init-capture copies the colour into the maker; a structured binding cannot be
            // captured by name before C++20, and the maker outlives this loop.
            views->makers[path] = [color = color](platform::Transform& home) -> IView* {
                GameObject* go = GameObject::Create("Skin", &home);
                auto* skin = go->AddComponent<tessary::core::SkinView>();
                skin->tessary = color;
                GameObject* model = GameObject::Create("Model", &go->transform());
                model->transform().SetLocalScale(Vector3(0.4f, 0.4f, 0.4f));
                model->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
                model->AddComponent<platform::MeshRenderer>();
                skin->model = &model->transform();
                skin->idleBehaviour = model->AddComponent<tessary::core::PlayerIdleBehaviour>();
                return skin;
            };
        }
        // Coins and keys differ only in the currency they pay into, so one maker serves both
        // paths.
        for (auto [path, funds] : {std::pair{"Views/Coin", "Funds/Coins"}, std::pair{"Views/Key", "Funds/Keys"}}) {
            views->makers[path] = [funds = std::string(funds)](platform::Transform& home) -> IView* {
                GameObject* go = GameObject::Create("Pickup", &home);
                auto* pickup = go->AddComponent<LevelItem>();
                GameObject* model = GameObject::Create("Model", &go->transform());
                // The collider sits on the model, not on the pickup's root. Hiding the model on a
                // take therefore also removes the pickup from later tap tests. With tiles 0.5
                // apart, two radii of 0.2 leave neighbours 0.1 clear of each other.
                model->AddComponent<platform::SphereCollider>()->radius = 0.2f;
                GameObject* target = GameObject::Create("Target", &go->transform());
                // The height the model rises to; the gift test expects the local y to end at 0.6.
                target->transform().SetLocalPosition(Vector3(0, 0.6f, 0));
                GameObject* effect = GameObject::Create("Effect", &go->transform());
                auto* ps = effect->AddComponent<platform::ParticleSystem>();
                ps->playOnAwake = false;
                // 0.3 seconds are 18 frames, so the 30 frames a test waits after a take are enough
                // for the pickup to hide.
                ps->duration = 0.3f;
                pickup->item = model;
                pickup->targetPos = &target->transform();
                pickup->effectOnTake = ps;
                // Each take pays 5, whatever the currency: three coin pickups give 15 and ten give
                // 50.
                pickup->fundsToGive = BigNumber(5);
                pickup->curve = platform::AnimationCurve::Linear(0, 0, 1, 1);
                pickup->duration = 0.5f;
                pickup->fundsSource = vantor::core::Link::Create<qorvane::core::FundsSourceLink>(funds);
                pickup->pickupSound = vantor::core::Link::Create<vantor::core::AudioClipLink>("Sounds/Pickup");
                return pickup;
            };
        }
    }

    // ---- the shell
    // Adds a level template built from rows (or a level file's grid) as the next level.
    void AddLevel(const tessary::tools::LevelGrid& grid) {
        tessary::core::LevelBuildOptions options;
        options.configLink = vantor::core::Link::Create<qorvane::hypercasual::LevelConfigLink>("Configs/Level");
        options.skinOwner = skins->owner;
        GameObject* root = tessary::core::LevelBuilder::Build(grid, options, &templates->transform());
        // Uses the list's size before the link is added, so the first level is "Levels/0" and the
        // number equals the index given to Play(). The config link and the transition's template
        // must share this path.
        const std::string path = "Levels/" + std::to_string(config->levels.size());
        config->levels.push_back(vantor::core::Link::Create<vantor::core::EngineComponentLink>(path));
        transition.templates[path] = root;
    }
    // The first row is the farthest from the origin and each character is 0.5 units wide. In
    // {"...", ".#.", "S.."} the start is at (0, 0) and the top right tile at (1, 1); the eight
    // tiles other than "#" give a reward of 8.
    void AddLevel(const std::vector<std::string>& rows) { AddLevel(tessary::tools::LevelFile::FromRows(rows)); }

    // Content, the collector and the shell; `handlers` adds the collector's begin hook.
    void Start(bool collectorHook = true) {
        // The catalog has to be complete before the asset system is made from it, and preloading
        // has to finish before the skins, currencies and level config are used.
        AddContent();
        assets = testsupport::MakeAssetSystem(runtime, catalog);
        ASSERT_TRUE(testsupport::Preloaded(runtime));
        // Assigned without EquipSkin(), as there is no level yet that would have to react to the
        // event.
        skins->equipped = vantor::core::Link::Create<qorvane::shareddata::skins::SkinLink>("Skins/Red");

        collector = std::make_shared<qorvane::fundscollector::FundsCollector>();
        collector->config = std::make_shared<qorvane::fundscollector::FundsCollectorConfig>();
        collector->config->funds = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Coins");
        collector->Init();

        shellObject = GameObject::Create("Shell");
        // The begin handlers are put on the shell's own object before the shell component is added
        // and initialised.
        if (collectorHook) shellObject->AddComponent<qorvane::hypercasual::behaviours::FundsCollectorHook>();
        if (holdBegin) holding = shellObject->AddComponent<HoldingBeginHandler>();
        shell = shellObject->AddComponent<qorvane::hypercasual::HyperCasualGame>();
        // Init() loads nothing by itself, so each test chooses when and which level to load.
        config->loadSceneOnInit = false;
        config->loadLevelOnInit = false;
        shell->config = config;
        shell->levelTransition = &transition;
        shell->random = &random;
        // Subscribed before Init(), so that changes made during it are recorded too.
        shell->CurrentPhase().AddOnValueChanged([this](HyperCasualGamePhase p) { phases.push_back(p); });
        // Init() has to finish within the call; no frame is stepped to wait for it.
        ASSERT_EQ(shell->Init()->CurrentState(), PromiseState::Resolved);
    }

    void Step(int frames = 1) { runtime.StepFrames(frames, kDt); }
    HyperCasualGamePhase Phase() { return shell->CurrentPhase().Value(); }
    // Tests the condition before each frame, so one that already holds costs no frame, and once
    // more at the end, so one met on the last frame counts. The predicate runs repeatedly and
    // should change nothing. The default limit is five seconds of game time.
    template <typename F>
    bool StepUntil(F done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }

    // Loads a level and begins it; returns once the piece wears its skin.
    void Play(int index) {
        // When a level was played before, loading the next one also disposes it through the
        // transition.
        auto load = shell->LoadLevel(index);
        ASSERT_TRUE(StepUntil([&] { return load->CurrentState() != PromiseState::Pending; }));
        ASSERT_EQ(load->CurrentState(), PromiseState::Resolved);
        ASSERT_EQ(Phase(), HyperCasualGamePhase::ReadyToBegin);
        shell->BeginLevel();
        // The skin arrives after the piece and colours the start tile, so waiting for it lets
        // tests check that tile at once.
        ASSERT_TRUE(StepUntil([&] { return level() && level()->Player() && level()->Player()->skinView(); }));
    }
    // Null before Start() and while the shell holds no level.
    Level* level() const { return shell ? dynamic_cast<Level*>(shell->CurrentLevel()) : nullptr; }
    // Null until the piece has been spawned, and for good when its view cannot be made.
    Player* piece() const { return level() ? level()->Player() : nullptr; }

    // One pointer drag over two frames, then frames until the piece stands again.
    void Swipe(SwipeDirection d) {
        platform::InputScript script;
        script.Drag(0, {100, 100}, DragEnd(d));
        platform::InputSystem::Main().Play(script);
        // CanMove() is true while the piece slides. These frames play the drag and get the slide
        // going; without them the wait below would find the piece still standing and end at once.
        Step(4);
        // A missing piece also ends the wait, so a swipe without a piece does not use up the whole
        // frame limit.
        StepUntil([&] { return !piece() || !piece()->CanMove(); });
    }
    void Swipes(const std::vector<SwipeDirection>& swipes) {
        for (SwipeDirection d : swipes) Swipe(d);
    }
    // A tap on the pickup's model, through the pointer.
    void Tap(LevelItem& item) {
        // Aims at the model's current position, which changes while the pickup rises. The tap goes
        // through the normal pointer test, so other pickups under the same point can be hit as
        // well.
        const Vector3 screen = camera->WorldToScreenPoint(item.item.Get()->transform().position());
        platform::InputScript script;
        script.Tap(0, Vector2(screen.x, screen.y));
        platform::InputSystem::Main().Play(script);
        Step(3);
    }

    // Exact comparison works because tile coordinates are multiples of 0.5, which floats hold
    // without rounding. Null means that no block stands there.
    Block* At(float x, float z) const {
        for (Block* b : level()->Blocks())
            if (b->transform().position().x == x && b->transform().position().z == z) return b;
        return nullptr;
    }
    static Color ColourOf(Block* b) { return b->meshRenderer()->material().GetColor("_BaseColor"); }
    // The balance of the currency itself. A level's reward sits in the collector first and arrives
    // here only when the next level begins, whereas tapped coin pickups pay in directly.
    BigNumber Coins() {
        auto link = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Coins");
        return link->Value()->Amount().Value();
    }
    // Includes inactive objects, so pickups that were taken and have hidden are still listed: the
    // gift test finds three, one of them already hidden.
    std::vector<LevelItem*> Pickups() const { return level()->gameObject()->GetComponentsInChildren<LevelItem>(true); }

    // Must be set before Start(), which reads it once to decide whether to add the holding
    // handler.
    bool holdBegin = false;
    // Null unless `holdBegin` was set when Start() ran.
    HoldingBeginHandler* holding = nullptr;
};

}  // namespace leveltest
