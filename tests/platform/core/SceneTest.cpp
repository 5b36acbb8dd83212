/*
 * Drives scene loading, unloading and startup through a Runtime, with small fake sources that
 * create objects in place of real assets. A load is requested through SceneManager, which returns
 * an operation at once; a later Step asks the source to populate the scene, and the operation then
 * carries the scene or an error. Tests therefore step the runtime before they look at results,
 * except where Boot finishes the load itself.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// Scenes made of named root objects; an unknown address fails as the asset layer does.
class FakeSource : public ISceneSource {
public:
    std::map<std::string, std::vector<std::string>> scenes;
    // Objects are created without naming a scene, so they go to the one being loaded. An unknown
    // address throws before done is called, and the operation must turn that exception into its
    // error.
    void Populate(const std::string& address, Scene&, std::function<void(std::exception_ptr)> done) override {
        auto it = scenes.find(address);
        if (it == scenes.end()) throw NotFoundException("Unknown scene " + address);
        for (auto& name : it->second) GameObject::Create(name);
        done(nullptr);
    }
};

// runtime is declared before sm, which is a reference into it. The source is filled but not
// registered, so that a test can also run without one; the others call SetSource first.
struct Scenes : ::testing::Test {
    Runtime runtime;
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    SceneManager& sm = runtime.scenes();
    Scenes() {
        source->scenes["levels/Menu.scene"] = {"menu"};
        source->scenes["levels/Level1.scene"] = {"grid", "piece"};
    }
    std::vector<std::string> Roots(Scene& s) {
        std::vector<std::string> out;
        for (auto* go : s.GetRootGameObjects()) out.push_back(go->name());
        return out;
    }
};

}  // namespace

TEST_F(Scenes, LoadWithoutASourceFailsClearlyAndNeverInsideTheCall) {
    auto op = sm.LoadSceneAsync("levels/Menu.scene");
    bool called = false;
    op->OnCompleted([&](SceneOperation&) { called = true; });
    // Nothing may complete before the first Step, not even a load bound to fail. The callback
    // attached after the call would otherwise come too late.
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(called);
    runtime.Step(0.1f);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(KindOf(op->error()), ErrorKind::NotFound);
    EXPECT_EQ(MessageOf(op->error()), "No scene source is registered (scene 'levels/Menu.scene')");
}

TEST_F(Scenes, SingleModeReplacesScenesButKeepsPersistentObjects) {
    sm.SetSource(source);
    GameObject* old = GameObject::Create("old");
    Ref<GameObject> oldRef = old;
    GameObject* boot = GameObject::Create("boot");
    GameObject::Create("bootChild", &boot->transform());
    // The object moves to the persistent scene together with its child, which is why childCount()
    // is still 1 after the scene change.
    sm.DontDestroyOnLoad(boot);
    EXPECT_TRUE(boot->scene()->isPersistent());

    auto menu = sm.LoadSceneAsync("levels/Menu.scene");
    runtime.Step(0.1f);
    ASSERT_TRUE(menu->succeeded());
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(&sm.GetActiveScene(), menu->scene().get());
    // The name is the last part of the address without its extension: "levels/Menu.scene" gives
    // "Menu".
    EXPECT_EQ(sm.GetActiveScene().name(), "Menu");
    EXPECT_EQ(Roots(sm.GetActiveScene()), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(Roots(sm.persistentScene()), (std::vector<std::string>{"boot"}));
    EXPECT_EQ(boot->transform().childCount(), 1);

    // Additive: both open, the active one unchanged; then unload the level.
    auto level = sm.LoadSceneAsync("levels/Level1.scene", LoadSceneMode::Additive);
    runtime.Step(0.1f);
    ASSERT_TRUE(level->succeeded());
    EXPECT_EQ(Roots(*level->scene()), (std::vector<std::string>{"grid", "piece"}));
    EXPECT_EQ(sm.GetActiveScene().name(), "Menu");
    EXPECT_EQ(sm.GetSceneByAddress("levels/Level1.scene"), level->scene().get());

    // Taken before the unload, as the scene's roots are gone afterwards.
    Ref<GameObject> piece = level->scene()->GetRootGameObjects()[1];
    auto unload = sm.UnloadSceneAsync(*level->scene());
    runtime.Step(0.1f);
    EXPECT_TRUE(unload->succeeded());
    EXPECT_FALSE(piece);
    // The finished load operation still gives access to its scene object, which now reports itself
    // as unloaded.
    EXPECT_FALSE(level->scene()->isLoaded());
    EXPECT_EQ(sm.GetSceneByAddress("levels/Level1.scene"), nullptr);

    // The last ordinary scene and the persistent one stay.
    auto refused = sm.UnloadSceneAsync(sm.GetActiveScene());
    // Both refusals arrive as errors on the operations after a step, like other results, and are
    // not thrown by the calls.
    auto refusedPersistent = sm.UnloadSceneAsync(sm.persistentScene());
    runtime.Step(0.1f);
    EXPECT_EQ(KindOf(refused->error()), ErrorKind::InvalidOperation);
    EXPECT_EQ(KindOf(refusedPersistent->error()), ErrorKind::InvalidOperation);
    EXPECT_EQ(Roots(sm.GetActiveScene()), (std::vector<std::string>{"menu"}));
}

TEST_F(Scenes, AFailedLoadLeavesTheOpenScenesAsTheyWere) {
    sm.SetSource(source);
    Ref<GameObject> keep = GameObject::Create("keep");
    auto op = sm.LoadSceneAsync("levels/Missing.scene");
    runtime.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(KindOf(op->error()), ErrorKind::NotFound);
    // A failed operation has no scene, and the half-made one must not stay in the count below.
    // Single mode may therefore not remove the open scenes before the load has succeeded.
    EXPECT_EQ(op->scene(), nullptr);
    EXPECT_TRUE(keep);
    EXPECT_EQ(sm.sceneCount(), 1);
}

TEST_F(Scenes, BootLoadsTheFirstSceneBeforeTheFirstFrame) {
    sm.SetSource(source);
    std::vector<std::string> stages;
    // The hooks are registered in the reverse of the order expected below, which shows that they
    // run by stage. This one counts roots, so "after:2" proves that grid and piece were already
    // there.
    runtime.RegisterStartupHook(StartupStage::AfterSceneLoad, [&] {
        stages.push_back("after:" + std::to_string(runtime.scenes().GetActiveScene().rootCount()));
    });
    runtime.RegisterStartupHook(StartupStage::BeforeSceneLoad, [&] { stages.push_back("before"); });
    runtime.RegisterStartupHook(StartupStage::SubsystemRegistration, [&] { stages.push_back("registration"); });
    auto op = runtime.Boot("levels/Level1.scene");
    // No Step comes before this check: Boot must return with the load complete. The null test
    // comes first because the operation is dereferenced next.
    ASSERT_TRUE(op && op->succeeded());
    EXPECT_EQ(stages, (std::vector<std::string>{"registration", "before", "after:2"}));
    EXPECT_THROW(runtime.Boot(), InvalidOperationException);
}

namespace {
// Completes a load only when told to, as a source reading files in the background would.
class DeferredSource : public ISceneSource {
public:
    std::function<void(std::exception_ptr)> pending;
    void Populate(const std::string&, Scene&, std::function<void(std::exception_ptr)> done) override {
        GameObject::Create("early");  // made inside the call: goes to the loading scene
        // Keeping the callback instead of calling it leaves the load open until the test runs it.
        pending = std::move(done);
    }
};
}  // namespace

TEST_F(Scenes, ASourceMayCompleteInALaterFrame) {
    auto deferred = std::make_shared<DeferredSource>();
    sm.SetSource(deferred);
    Ref<GameObject> old = GameObject::Create("old");
    auto op = sm.LoadSceneAsync("levels/Slow.scene");
    runtime.StepFrames(3, 0.1f);
    // Fatal, since calling an empty std::function below would throw.
    ASSERT_TRUE(deferred->pending);
    EXPECT_FALSE(op->isDone());
    // Progress waits at 0.9 while the source is working and reaches 1 only on completion.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_TRUE(old);  // single mode replaces the open scenes only once the new one is in
    deferred->pending(nullptr);
    deferred->pending(nullptr);  // a second call is ignored
    // The operation succeeds within the callback itself, whereas the old scene's object is checked
    // only after one more step.
    EXPECT_TRUE(op->succeeded());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    runtime.Step(0.1f);
    EXPECT_FALSE(old);
    EXPECT_EQ(sm.GetActiveScene().name(), "Slow");
    EXPECT_EQ(Roots(sm.GetActiveScene()), (std::vector<std::string>{"early"}));
}
