/*
 * Drives the stage manager with fake links, a fake loading flag and stages that record their
 * calls. The views service's make hook supplies a stage for a path or a rejected promise, so a
 * test controls each load without real assets. From there the tests follow opening, closing,
 * history, reuse and unloading. They also check that a load that fails or is refused leaves the
 * manager ready for the next one.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "kernel/app/IScreenTransition.h"
#include "kernel/app/StageManager.h"

namespace apptest {
namespace {

struct FakeLink {
    std::string path;
    std::string GetPath() const { return path; }
};

struct FakeFlag {
    explicit FakeFlag(bool v) : value(v) {}
    bool value;
    bool Value() const { return value; }
    void SetValue(bool v) { value = v; }
};

// Closing and unloading finish at once. Opening returns the replaceable open promise, so a test
// can hold a load half done for as long as it needs.
class Stage : public IStage {
public:
    std::vector<std::string> calls;
    IPromisePtr<> open = Promise<>::Resolved();
    IPromisePtr<> CloseStage(IStageManager&) override {
        calls.push_back("close");
        return Promise<>::Resolved();
    }
    IPromisePtr<> OpenStage(IStageManager&) override {
        calls.push_back("open");
        return open;
    }
    IPromisePtr<> UnloadStage(IStageManager&) override {
        calls.push_back("unload");
        return Promise<>::Resolved();
    }
};

using Manager = StageManager<FakeLink, FakeFlag, ViewsService>;

class StageManagerTest : public AppFixture {
protected:
    StageManagerTest() {
        AddBuiltIns();
        CreateApp();
        EXPECT_TRUE(StepUntilInitialized());
        views = App::Core()->Views<ViewsService>();
        views->make = [this](const std::string& path) -> IPromisePtr<void*> {
            if (path == "missing")
                return Promise<void*>::Rejected(platform::MakeError<platform::NotFoundException>("no such view"));
            // Reuses the stage already stored for a path, so its list of calls goes on growing
            // even when the manager asks for the view again. It also lets a test put a prepared
            // stage here before loading.
            auto& stage = stages[path];
            if (!stage) stage = std::make_shared<Stage>();
            // A void pointer carries no type, so it must be read back as exactly Stage; the tests
            // load with Load<Stage> to match.
            return Promise<void*>::Resolved(static_cast<void*>(stage.get()));
        };
        manager.AddOnStageLoaded([this](const std::shared_ptr<FakeLink>& link) { loaded.push_back(link->path); });
    }
    // Makes a new link object on each call, so tests that reuse a path rely on the path and not on
    // the identity of the link.
    std::shared_ptr<FakeLink> Link(const std::string& path) { return std::make_shared<FakeLink>(FakeLink{path}); }
    std::vector<std::string> HistoryPaths() const {
        std::vector<std::string> paths;
        for (const auto& l : manager.History()) paths.push_back(l->path);
        return paths;
    }

    ViewsService* views = nullptr;
    std::map<std::string, std::shared_ptr<Stage>> stages;
    Manager manager;
    std::vector<std::string> loaded;
};

TEST_F(StageManagerTest, StagesAreOpenedClosedRememberedAndReused) {
    ASSERT_NE(views, nullptr);
    auto a = Link("a");
    auto first = manager.Load<Stage>(a);
    EXPECT_EQ(first->CurrentState(), PromiseState::Resolved);
    // No stage was active before the first load, so there is nothing to remember yet.
    EXPECT_TRUE(HistoryPaths().empty());
    EXPECT_EQ(loaded, std::vector<std::string>{"a"});
    EXPECT_FALSE(manager.IsLoading()->Value());

    manager.Load<Stage>(Link("b"));
    EXPECT_EQ(stages["a"]->calls, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(HistoryPaths(), std::vector<std::string>{"a"});

    manager.Load<Stage>(Link("a"));
    // Returning to "a" opens the kept stage again. No third view is made, and "b", the stage just
    // left, joins the history.
    EXPECT_EQ(views->created, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(stages["a"]->calls.back(), "open");
    EXPECT_EQ(HistoryPaths(), (std::vector<std::string>{"a", "b"}));

    // The active stage again: opened, history unchanged.
    manager.Load<Stage>(Link("a"));
    EXPECT_EQ(HistoryPaths(), (std::vector<std::string>{"a", "b"}));

    auto back = manager.LoadPrevious();
    EXPECT_EQ(back->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(manager.ActiveStageLink()->path, "b");
    // Going back takes "b" off the end of a, b and then adds the stage being left, which is "a".
    // That gives a, a with "b" active.
    EXPECT_EQ(HistoryPaths(), (std::vector<std::string>{"a", "a"}));

    manager.UnloadStage(Link("a"));
    EXPECT_EQ(stages["a"]->calls.back(), "unload");
    // Unloading dropped the kept stage, so this load has to create a view again: a, b, a makes
    // three.
    manager.Load<Stage>(Link("a"));
    EXPECT_EQ(views->created.back(), "a");
    EXPECT_EQ(views->created.size(), 3u);
}

TEST_F(StageManagerTest, ASecondLoadWhileOneRunsIsRefused) {
    stages["slow"] = std::make_shared<Stage>();
    auto opening = Promise<>::Create();
    // A pending promise keeps the first load running, so the second call meets a busy manager.
    stages["slow"]->open = opening;
    auto first = manager.Load<Stage>(Link("slow"));
    EXPECT_TRUE(manager.IsLoading()->Value());
    auto second = manager.Load<Stage>(Link("b"));
    std::string failure;
    second->Catch([&](const std::exception_ptr& e) { failure = platform::Describe(e); });
    EXPECT_EQ(failure, "InvalidOperationException: Already loading stage");
    opening->Resolve();
    EXPECT_EQ(first->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(manager.IsLoading()->Value());
    // The history is empty, so there is nothing to go back to and the answer is the shared
    // resolved promise. The pointer comparison relies on Promise<>::Resolved() giving the same
    // object each time.
    EXPECT_EQ(manager.LoadPrevious().get(), Promise<>::Resolved().get());
}

TEST_F(StageManagerTest, AStageThatCannotBeMadeFailsTheLoadAndFreesTheManager) {
    auto failed = manager.Load<Stage>(Link("missing"));
    std::string failure;
    failed->Catch([&](const std::exception_ptr& e) { failure = platform::Describe(e); });
    EXPECT_EQ(failure, "NotFoundException: no such view");
    // The flag has to be cleared on failure too; if it stayed set, the next load would be refused
    // as already loading.
    EXPECT_FALSE(manager.IsLoading()->Value());
    EXPECT_EQ(manager.Load<Stage>(Link("a"))->CurrentState(), PromiseState::Resolved);
}

class IBusyWindows : public virtual IModule {
public:
    // Gives the windows manager's type name instead of one for IBusyWindows, unlike the other test
    // interfaces.
    static constexpr std::string_view kTypeName = "Vantor.Core.IWindowsManager";
    static constexpr std::string_view kModuleName = "Vantor.UI";
};
// A windows module that is always in a transition.
class BusyWindows : public Module, public IBusyWindows, public IScreenTransition {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.BusyWindows";
    static constexpr std::string_view kModuleName = "Game.Tests";
    // Rejects without using either argument, so the callback it is given never runs.
    IPromisePtr<> MakeTransition(IPromisePtr<>, std::function<void()>) override {
        return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>("Already in transition!"));
    }
};

TEST_F(StageManagerTest, ARefusedTransitionFailsTheLoadAndFreesTheManager) {
    auto& registry = platform::reflect::TypeRegistry::Default();
    if (!registry.IsRegistered<BusyWindows>()) {
        registry.Register<IBusyWindows>().Interface<IModule>();
        registry.Register<BusyWindows>().Base<Module>().Interface<IBusyWindows>();
    }
    // Added to the app that the fixture has already started, and before the load that is to meet
    // it.
    App::Core()->CreateCoreModule<IBusyWindows, BusyWindows>();
    auto refused = manager.Load<Stage>(Link("a"));
    std::string failure;
    refused->Catch([&](const std::exception_ptr& e) { failure = platform::Describe(e); });
    EXPECT_EQ(failure, "InvalidOperationException: Already in transition!");
    EXPECT_FALSE(manager.IsLoading()->Value());
    // The refusal comes before any view is requested, so no half-made stage is left behind.
    EXPECT_TRUE(views->created.empty());
}

}  // namespace
}  // namespace apptest
