/*
 * Drives AppSceneBoot, the scene component that brings up the App, the loading screen and the main
 * scene, through start-up and restart. The subclass, scene and screen below record calls or hand
 * out promises that the test settles itself, so a test can hold the boot at one stage and look at
 * it. The boot object's settings are filled in before the first step, because stepping the runtime
 * is what carries the boot forward.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "kernel/app/AppSceneBoot.h"
#include "platform/core/GameObject.h"

namespace apptest {
namespace {

class SceneBoot : public AppSceneBoot {
public:
    std::vector<std::string> calls;
    std::shared_ptr<ILogger> testLogger;
    std::shared_ptr<ILogger> GetLogger() override { return testLogger; }
    void OnAppInitialized() override {
        calls.push_back("initialized");
        // Noted before the base runs, so that anything the base triggers from here is listed after
        // it.
        AppSceneBoot::OnAppInitialized();
    }
    void OnMainSceneLoaded() override { calls.push_back("scene loaded"); }
};

class FakeScene : public IMainSceneLink {
public:
    PromisePtr<bool> loading = Promise<bool>::Create();
    PromisePtr<> unloading = Promise<>::Create();
    bool HasValue() const override { return true; }
    IPromisePtr<bool> Load() override { return loading; }
    IPromisePtr<> Unload() override { return unloading; }
};

class LoadingScreen : public platform::Component, public ILoadingScreen {
public:
    std::vector<std::string> calls;
    IPromisePtr<> Show() override {
        calls.push_back("show");
        return Promise<>::Resolved();
    }
    IPromisePtr<> Hide() override {
        calls.push_back("hide");
        return Promise<>::Resolved();
    }
    void SetLoadProgress(float p) override { calls.push_back("progress " + platform::ToText(p)); }
    void SetVersion(const std::string& v) override { calls.push_back("version " + v); }
};

class AppSceneBootTest : public AppFixture {
protected:
    AppSceneBootTest() { AddBuiltIns(); }
    SceneBoot* AddSceneBoot() {
        auto* boot = platform::GameObject::Create("SceneBoot")->AddComponent<SceneBoot>();
        boot->moduleFactoryMaker = [this] { return MakeFactory(); };
        boot->testLogger = logger;
        return boot;
    }
};

TEST_F(AppSceneBootTest, WithoutScreenOrSceneItBootsStraightThrough) {
    SceneBoot* boot = AddSceneBoot();
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(boot->calls, (std::vector<std::string>{"initialized", "scene loaded"}));
    EXPECT_EQ(runtime.application().targetFrameRate(), 90);
    EXPECT_EQ(runtime.application().sleepTimeout(), -1);
    // Nothing to unload: the restart goes on at once.
    auto restarted = boot->Restart();
    EXPECT_FALSE(boot->IsUnloading());
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(restarted->CurrentState(), PromiseState::Resolved);
}

TEST_F(AppSceneBootTest, TheLoadingScreenCoversTheStartUpUntilTheSceneIsIn) {
    runtime.application().SetVersion("1.2.3");
    auto* screenObject = platform::GameObject::Create("Loading");
    auto* screen = screenObject->AddComponent<LoadingScreen>();
    auto scene = std::make_shared<FakeScene>();
    SceneBoot* boot = AddSceneBoot();
    boot->loadingScreenWrapper = screenObject;
    boot->mainScene = scene;
    ASSERT_TRUE(StepUntilInitialized());
    // The screen is set up before it is shown: version and progress come first, so it does not
    // appear with old values.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"version 1.2.3", "progress 0", "show"}));
    // The App is ready but the scene load is still pending, so neither the hide nor the scene
    // callback has come.
    EXPECT_EQ(boot->calls, std::vector<std::string>{"initialized"});
    scene->loading->Resolve(true);
    EXPECT_EQ(screen->calls.back(), "hide");
    EXPECT_EQ(boot->calls.back(), "scene loaded");
}

TEST_F(AppSceneBootTest, ARestartWaitsForTheSceneUnloadAndGoesOnWhenItFails) {
    auto scene = std::make_shared<FakeScene>();
    // Settled in advance, so start-up passes the scene load without waiting; just the unload is
    // left for the test to hold.
    scene->loading->Resolve(true);
    SceneBoot* boot = AddSceneBoot();
    boot->mainScene = scene;
    ASSERT_TRUE(StepUntilInitialized());
    auto restarted = boot->Restart();
    EXPECT_TRUE(boot->IsUnloading());
    Step(3);
    // The old App is gone and no new one is made while the unload is pending, even after three
    // steps.
    EXPECT_EQ(App::Core(), nullptr);
    // A failed unload is logged and then treated as finished, so the restart still leads to a new
    // App and resolves.
    scene->unloading->Reject(platform::MakeError<platform::InvalidOperationException>("unload failed"));
    EXPECT_FALSE(boot->IsUnloading());
    EXPECT_TRUE(engineLog->Contains(platform::LogLevel::Exception, "unload failed"));
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(restarted->CurrentState(), PromiseState::Resolved);
}

}  // namespace
}  // namespace apptest
