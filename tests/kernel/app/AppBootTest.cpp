/*
 * Takes a boot component and the static App through start-up, pause, focus, quit, restart and
 * domain reset on a runtime that moves only when a test steps it. Manifests come first, then a
 * boot or an App, then steps until ModulesInitialized. Order is checked in two lists: the
 * process-wide Record(), which spans several Apps, and the boot's own relays for pause and focus.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/core/GameObject.h"

namespace apptest {
namespace {

class IUnloadable : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IUnloadable";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class ILater : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.ILater";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class Unloadable : public Module, public IUnloadable {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.Unloadable";
    static constexpr std::string_view kModuleName = "Game.Tests";
    void Unload() override { Record().push_back("unload Unloadable"); }
};
class Later : public Module, public ILater {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.Later";
    static constexpr std::string_view kModuleName = "Game.Tests";
};

class Listener : public AppListener {
public:
    int calls = 0;
    void OnAppInitialized() override { ++calls; }
};

class AppBootTest : public AppFixture {
protected:
    AppBootTest() {
        auto& registry = platform::reflect::TypeRegistry::Default();
        // The default registry is process-wide while the fixture is built anew for each test, so
        // the four types go in once; Unloadable stands for all of them.
        if (!registry.IsRegistered<Unloadable>()) {
            registry.Register<IUnloadable>().Interface<IModule>();
            registry.Register<Unloadable>().Base<Module>().Interface<IUnloadable>();
            registry.Register<ILater>().Interface<IModule>();
            registry.Register<Later>().Base<Module>().Interface<ILater>();
        }
        AddBuiltIns();
    }
    BootForTests* BootToReady() {
        BootForTests* boot = AddBoot();
        EXPECT_TRUE(StepUntilInitialized());
        Step();
        return boot;
    }
    // Writes into the same list as the hooks of BootForTests, so one comparison shows whether the
    // event or the hook came first.
    void Relay(BootForTests* boot) {
        boot->AddOnPaused([boot] { boot->relays.push_back("event:paused"); });
        boot->AddOnResumed([boot] { boot->relays.push_back("event:resumed"); });
        boot->AddOnFocused([boot](bool f) { boot->relays.push_back(std::string("event(") + (f ? "true" : "false") + ")"); });
    }
};

TEST_F(AppBootTest, EventsAreRelayedOnlyOnceTheAppIsInitialised) {
    BootForTests* boot = AddBoot();
    Relay(boot);
    // No frame has run yet, so the boot has not started an App and both calls must leave no trace.
    boot->OnApplicationPause(true);
    boot->OnApplicationFocus(false);
    EXPECT_TRUE(boot->relays.empty());
    ASSERT_TRUE(StepUntilInitialized());
    Step();

    // Losing focus is relayed within the call, hook before event; gaining it waits for the next
    // frame and comes event first.
    boot->OnApplicationFocus(false);
    EXPECT_EQ(boot->relays, (std::vector<std::string>{"hook(false)", "event(false)"}));
    boot->relays.clear();
    boot->OnApplicationFocus(true);
    EXPECT_TRUE(boot->relays.empty());
    Step();
    EXPECT_EQ(boot->relays, (std::vector<std::string>{"event(true)", "hook(true)"}));
    boot->relays.clear();

    // A pause is relayed within the call and a resume one frame later, both with the event before
    // the hook.
    boot->OnApplicationPause(true);
    EXPECT_EQ(boot->relays, (std::vector<std::string>{"event:paused", "hook:paused"}));
    boot->relays.clear();
    boot->OnApplicationPause(false);
    EXPECT_TRUE(boot->relays.empty());
    Step();
    EXPECT_EQ(boot->relays, (std::vector<std::string>{"event:resumed", "hook:resumed"}));
}

TEST_F(AppBootTest, AnIgnoredPauseAndItsResumeAreSwallowedForAtMostOneSecond) {
    BootForTests* boot = BootToReady();
    Relay(boot);
    boot->IgnoreNextPauseEvent();
    // Ten frames of 1/60 s are about 0.17 s, well inside the one-second limit.
    Step(10);
    boot->OnApplicationPause(true);
    boot->OnApplicationPause(false);
    EXPECT_TRUE(boot->IsIgnoringNextPauseEvent());
    Step();
    EXPECT_TRUE(boot->relays.empty());
    EXPECT_FALSE(boot->IsIgnoringNextPauseEvent());

    // Without a resume the flag lasts one second of game time.
    boot->IgnoreNextPauseEvent();
    // 90 frames of 1/60 s make 1.5 s, so the flag has run out and the pause gets through.
    Step(90);
    boot->OnApplicationPause(true);
    EXPECT_EQ(boot->relays, (std::vector<std::string>{"event:paused", "hook:paused"}));

    // Quitting is relayed as a pause, whatever the flag says.
    boot->relays.clear();
    boot->IgnoreNextPauseEvent();
    boot->OnApplicationQuit();
    EXPECT_EQ(boot->relays, (std::vector<std::string>{"event:paused", "hook:paused"}));
}

TEST_F(AppBootTest, RestartUnloadsInReadyOrderAndBootsANewAppOnce) {
    AddManifest<IUnloadable, Unloadable>();
    // With both creation flags off, nothing makes this module until LoadModule asks for it at the
    // end of the test.
    AddManifest<ILater, Later>(false)->module.createAfterAppLoaded = false;
    BootForTests* boot = BootToReady();
    auto firstPromise = boot->BootPromise();
    auto& record = Record();
    record.clear();
    boot->AddOnInitialized([&record] { record.push_back("event"); });
    class EventLink : public GlobalEventLink {
    public:
        std::shared_ptr<GlobalEvent> asset = std::make_shared<GlobalEvent>();
        bool IsEmpty() const override { return false; }
        std::shared_ptr<GlobalEvent> Value() const override { return asset; }
        std::string GetPath() const override { return "Events/AppInitialized"; }
    };
    auto eventLink = std::make_shared<EventLink>();
    int key = 0;
    eventLink->asset->AddListener(GlobalEventHandler{{&key, 0}, [&record] { record.push_back("asset"); }});
    boot->onAppInitialized = eventLink;

    bool waitedInOldApp = false;
    // This waiter belongs to the old App; the module is loaded only in the new one, so it must not
    // run.
    App::Core()->WaitForModule<ILater>([&](const std::shared_ptr<IModule>&) { waitedInOldApp = true; });
    boot->IgnoreNextPauseEvent();

    auto p2 = boot->Restart();
    auto again = boot->Restart();
    EXPECT_EQ(p2.get(), again.get());
    EXPECT_NE(p2.get(), firstPromise.get());
    EXPECT_FALSE(boot->IsIgnoringNextPauseEvent());
    // No frame has run since Restart, so the unload happened inside the call.
    EXPECT_EQ(record.front(), "unload Unloadable");
    EXPECT_FALSE(App::Initialized());
    p2->Done([&record] { record.push_back("boot promise"); });

    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(record, (std::vector<std::string>{"unload Unloadable", "event", "hook:CoreModulesInitialized", "asset", "boot promise"}));
    EXPECT_EQ(boot->willBoot, 1);
    EXPECT_FALSE(boot->IsRestarting());
    App::Core()->LoadModule<ILater>();
    EXPECT_FALSE(waitedInOldApp);
}

TEST_F(AppBootTest, ActionsQueuedBetweenTwoAppsWaitForTheNextOne) {
    BootForTests* boot = BootToReady();
    // Holds the boot between two Apps: the old one is gone and no new one is created until this
    // turns true.
    boot->readyToRestart = false;
    boot->Restart();
    ASSERT_EQ(App::Core(), nullptr);
    bool sawApp = false;
    // Turns true only if the action runs while an App and its timer exist; a run between two Apps
    // would leave it false.
    App::ExecuteOnLoad([&] { sawApp = App::Core() != nullptr && App::Core()->Timer() != nullptr; });
    bool disposed = false;
    App::WaitForState(AppState::Disposed, [&] { disposed = true; });
    EXPECT_TRUE(disposed);
    Step(3);
    EXPECT_FALSE(sawApp);
    boot->readyToRestart = true;
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_TRUE(sawApp);
}

TEST_F(AppBootTest, ListenersStartAfterStartUpOrAtOnce) {
    auto* early = platform::GameObject::Create("Early")->AddComponent<Listener>();
    AddBoot();
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(early->calls, 1);
    // Added after start-up, so it gets its call within one frame, and the earlier listener gets no
    // second one.
    auto* late = platform::GameObject::Create("Late")->AddComponent<Listener>();
    Step();
    EXPECT_EQ(late->calls, 1);
    EXPECT_EQ(early->calls, 1);
}

TEST_F(AppBootTest, ADomainResetUnloadsTheOldAppAtTheNextCreate) {
    AddManifest<IUnloadable, Unloadable>();
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    // Holding the old App keeps its address from being reused, so comparing pointers really tells
    // the two Apps apart.
    auto old = App::CoreShared();
    int reloads = 0;
    auto connection = App::OnDomainReloaded([&] { ++reloads; });
    App::ResetDomain();
    EXPECT_EQ(reloads, 1);
    bool ranInNewApp = false;
    App::ExecuteOnLoad([&] { ranInNewApp = App::Core() != old.get(); });
    EXPECT_FALSE(ranInNewApp);
    // Wipes whatever was recorded up to the reset, so the unload expected below has to come from
    // CreateApp.
    Record().clear();

    CreateApp();
    EXPECT_EQ(Record(), std::vector<std::string>{"unload Unloadable"});
    EXPECT_NE(App::Core(), old.get());
    EXPECT_EQ(DomainReload::Count(), 0u);
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_TRUE(ranInNewApp);
}

}  // namespace
}  // namespace apptest
