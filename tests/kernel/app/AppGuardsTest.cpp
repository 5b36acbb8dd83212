// Start-up guards around a new module's set-up and dependency list, the unload order of a restart,
// and composite modules gathered from preloaded templates.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppFixture.h"
#include "kernel/modules/BehaviourModule.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/app/CompositeModule.h"
#include "kernel/app/ModuleDependencies.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/core/GameObject.h"

namespace apptest {
namespace {

// Fixes the module name, so GUARDTEST_INTERFACE(IHealthy) gives the type name
// "Game.GuardTests.IHealthy".
#define GUARDTEST_INTERFACE(Name) APPTEST_INTERFACE_IN("Game.GuardTests", Name)
GUARDTEST_INTERFACE(ISetUpThrows)
GUARDTEST_INTERFACE(IDependenciesThrow)
GUARDTEST_INTERFACE(IHealthy)
GUARDTEST_INTERFACE(IFirstListed)
GUARDTEST_INTERFACE(ISecondListed)
GUARDTEST_INTERFACE(IResPart)
#undef GUARDTEST_INTERFACE

class SetUpThrows : public Module, public ISetUpThrows {
public:
    static constexpr std::string_view kTypeName = "Game.GuardTests.SetUpThrows";
    static constexpr std::string_view kModuleName = "Game.GuardTests";
    // The test looks for this text in the App log, so the two must stay the same.
    void OnSetUp(IApp*) override { throw platform::InvalidOperationException("set-up throws"); }
};
class DependenciesThrow : public Module, public IDependenciesThrow {
public:
    static constexpr std::string_view kTypeName = "Game.GuardTests.DependenciesThrow";
    static constexpr std::string_view kModuleName = "Game.GuardTests";
    // Fails when the dependency list is asked for, a different step from the set-up failure above.
    ModuleDependencies GetDependencies() override { throw platform::InvalidOperationException("dependencies throw"); }
};
// The control case: it has to become available although two other modules fail in the same
// start-up.
class Healthy : public Module, public IHealthy {
public:
    static constexpr std::string_view kTypeName = "Game.GuardTests.Healthy";
    static constexpr std::string_view kModuleName = "Game.GuardTests";
};
// Listed first in the manifests but ready second: it needs the second one.
class FirstListed : public Module, public IFirstListed {
public:
    static constexpr std::string_view kTypeName = "Game.GuardTests.FirstListed";
    static constexpr std::string_view kModuleName = "Game.GuardTests";
    void Unload() override { Record().push_back("unload FirstListed"); }
};
class SecondListed : public Module, public ISecondListed {
public:
    static constexpr std::string_view kTypeName = "Game.GuardTests.SecondListed";
    static constexpr std::string_view kModuleName = "Game.GuardTests";
    void Unload() override { Record().push_back("unload SecondListed"); }
};

// Composite parts: a scene-component module, and a plain component that only implements the
// interface.
class ResPart : public BehaviourModule, public IResPart {
public:
    static constexpr std::string_view kTypeName = "Game.GuardTests.ResPart";
    static constexpr std::string_view kModuleName = "Game.GuardTests";
};
class PlainPart : public platform::Component, public IResPart {
public:
    static constexpr std::string_view kTypeName = "Game.GuardTests.PlainPart";
    static constexpr std::string_view kModuleName = "Game.GuardTests";
    // There is no module base class here to inherit from, so the module operations are written out
    // with the least effect: an initialisation that is already resolved and no re-initialisation
    // signal.
    IPromisePtr<> Init() override { return Promise<>::Resolved(); }
    void Unload() override {}
    void SetUp(IApp*) override {}
    std::shared_ptr<Signal<ReInitializationResult>> HandleReInitialization() override { return nullptr; }
};
// Keeps the sub-modules in the order in which they are reported as initialised, so a missing or
// repeated report shows up in the list.
class ResComposite : public CompositeModule<IResPart>, public IResPart {
public:
    std::vector<IModule*> initialised;
    void OnSubModuleInitialized(IModule* subModule) override { initialised.push_back(subModule); }
};

// Registers an interface and its class once per process. The interface is checked on its own, so a
// second class for the same interface can be added without registering the interface twice. Base
// has to name the class's real module base when that is not Module.
template <typename Iface, typename Impl, typename Base = Module>
void RegisterPair(std::optional<DependsOnModules> dependencies = std::nullopt) {
    auto& registry = platform::reflect::TypeRegistry::Default();
    if (registry.IsRegistered<Impl>()) return;
    if (!registry.IsRegistered<Iface>()) registry.Register<Iface>().template Interface<IModule>();
    auto builder = registry.Register<Impl>().template Base<Base>().template Interface<Iface>();
    // The dependencies are a mark on the registered type. Since a known class returns early above,
    // a later call with other dependencies changes nothing.
    if (dependencies) builder.Mark(DependsOnModules::Key, *dependencies);
}

class AppGuardsTest : public AppFixture {
protected:
    AppGuardsTest() {
        RegisterPair<ISetUpThrows, SetUpThrows>();
        RegisterPair<IDependenciesThrow, DependenciesThrow>();
        RegisterPair<IHealthy, Healthy>();
        // This dependency makes the ready order differ from the manifest order, which the restart
        // test relies on.
        RegisterPair<IFirstListed, FirstListed>(DependsOnModules::Of<ISecondListed>());
        RegisterPair<ISecondListed, SecondListed>();
        // ResPart derives from BehaviourModule, so the default base would be wrong here.
        RegisterPair<IResPart, ResPart, BehaviourModule>();
        AddBuiltIns();
    }
};

// A module whose set-up or dependency list throws fails its own creation only: the failure is
// logged with the usual texts and start-up still reaches ModulesInitialized.
TEST_F(AppGuardsTest, AThrowingSetUpOrDependencyListRejectsOnlyThatModule) {
    AddManifest<ISetUpThrows, SetUpThrows>();
    AddManifest<IDependenciesThrow, DependenciesThrow>();
    AddManifest<IHealthy, Healthy>();
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());

    // Pairs the text of the thrown exception with the error line that names the module. Count
    // matches substrings, so each may be part of a longer logged line.
    struct Case {
        const char* thrown;
        const char* cannotInit;
    };
    const Case cases[] = {
        {"set-up throws", "Cannot init module Interface: ISetUpThrows, Implementation: SetUpThrows"},
        {"dependencies throw", "Cannot init module Interface: IDependenciesThrow, Implementation: DependenciesThrow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thrown);
        // Exactly one entry of each kind: the failure is neither lost nor logged twice.
        EXPECT_EQ(logger->Count("exception", c.thrown), 1u);
        EXPECT_EQ(logger->Count("error", c.cannotInit), 1u);
    }
    EXPECT_EQ(App::Core()->GetModule<ISetUpThrows>(), nullptr);
    EXPECT_EQ(App::Core()->GetModule<IDependenciesThrow>(), nullptr);
    EXPECT_NE(App::Core()->GetModule<IHealthy>(), nullptr);

    // Asking again joins the failed creation.
    auto again = App::Core()->CreateModule(LinkOf<ISetUpThrows, SetUpThrows>());
    // The promise is already rejected with no frame stepped, and the unchanged count below shows
    // that the set-up did not run a second time.
    EXPECT_EQ(again->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(logger->Count("exception", "set-up throws"), 1u);
}

// A restart unloads the modules in the order in which they became ready (not the manifest order)
// and the new App goes through every state again.
TEST_F(AppGuardsTest, RestartUnloadsInReadyOrderAndTheNewAppPassesEveryState) {
    AddManifest<IFirstListed, FirstListed>();
    AddManifest<ISecondListed, SecondListed>();
    BootForTests* boot = AddBoot();
    ASSERT_TRUE(StepUntilInitialized());
    Step();
    // A copy of the ready list, so the iterators found in it stay valid whatever the App does
    // later.
    const auto ready = App::Core()->ReadyModules();
    const auto first = std::find(ready.begin(), ready.end(), App::Core()->GetModule<IFirstListed>());
    const auto second = std::find(ready.begin(), ready.end(), App::Core()->GetModule<ISecondListed>());
    // Both modules must be found before their positions are compared: if FirstListed were missing,
    // its iterator would be the end and the order check would pass for the wrong reason.
    ASSERT_NE(first, ready.end());
    ASSERT_NE(second, ready.end());
    ASSERT_LT(second, first);

    auto& record = Record();
    record.clear();
    auto restarted = boot->Restart();
    // Checked without a step, because Restart unloads within the call.
    EXPECT_EQ(record, (std::vector<std::string>{"unload SecondListed", "unload FirstListed"}));
    record.clear();
    // The waiters are added after Restart and before the next frame, so they see the states of the
    // new App. Each captures its state by value, as it runs long after the loop variable is gone.
    for (AppState state : {AppState::Loading, AppState::AssetsPreloaded, AppState::CoreModulesInitialized,
                           AppState::ModulesInitialized})
        App::WaitForState(state, [&record, state] {
            // The boot's hook already writes a line for CoreModulesInitialized; a second one from
            // here would tie the expected list to the order of hook and waiter.
            if (state != AppState::CoreModulesInitialized) record.push_back("state:" + ToString(state));
        });
    ASSERT_TRUE(StepUntilInitialized());
    // The boot's hook also records the CoreModulesInitialized state.
    EXPECT_EQ(record, (std::vector<std::string>{"state:Loading", "state:AssetsPreloaded", "hook:CoreModulesInitialized",
                                                "state:ModulesInitialized"}));
    EXPECT_EQ(restarted->CurrentState(), PromiseState::Resolved);
    EXPECT_NE(App::Core()->GetModule<IFirstListed>(), nullptr);
    EXPECT_EQ(boot->willBoot, 1);
}

// Resources mode: every preloaded template with a T component gives a copy whose component is a
// sub-module; a template whose T component is not a scene-component module is reported and skipped.
TEST_F(AppGuardsTest, CompositeFromTemplatesCopiesModulesAndSkipsPlainComponents) {
    // The composite is set up with App::Core(), so a started App has to exist first.
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    auto* plainRoot = platform::GameObject::Create("PlainTemplate");
    plainRoot->AddComponent<PlainPart>();
    auto* goodRoot = platform::GameObject::Create("GoodTemplate");
    ResPart* templatePart = goodRoot->AddComponent<ResPart>();
    auto* noPartRoot = platform::GameObject::Create("Unrelated");
    // Four entries with three outcomes: the plain part is reported, the null entry and the object
    // without a part are passed over silently, and only the last one gives a sub-module.
    std::vector<std::shared_ptr<platform::ObjectTemplate>> templates = {
        std::make_shared<platform::ObjectTemplate>(plainRoot), nullptr,
        std::make_shared<platform::ObjectTemplate>(noPartRoot), std::make_shared<platform::ObjectTemplate>(goodRoot)};
    // The hook refers to a local list, so it is usable only while this test body runs.
    App::Environment().preloadedTemplates = [&templates] { return templates; };

    auto* root = platform::GameObject::Create("Composite");
    auto* composite = root->AddComponent<ResComposite>();
    // Has to be set before SetUp, which gathers the sub-modules from the chosen place.
    composite->location = ResComposite::Location::Resources;
    composite->SetUp(App::Core());

    // The composite reports to the engine log, not to the App's logger. A single error also proves
    // that the null and unrelated entries were not reported.
    const auto errors = engineLog->Messages(platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(errors[0].rfind("Cannot use composite module: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("PlainTemplate"), std::string::npos) << errors[0];
    const std::string tail = ". Has to be a BehaviourModule";
    // Without this check a message shorter than the tail would make the unsigned subtraction below
    // wrap around.
    ASSERT_GE(errors[0].size(), tail.size());
    EXPECT_EQ(errors[0].substr(errors[0].size() - tail.size()), tail);

    const auto& subs = composite->GetSubmodules();
    ASSERT_EQ(subs.size(), 1u);
    // IModule is a virtual base, so static_cast cannot go from it down to ResPart.
    auto* copied = dynamic_cast<ResPart*>(subs[0]);
    ASSERT_NE(copied, nullptr);
    // The sub-module has to be a new component on a copied object; the template's own component
    // stays untouched as the source for further copies.
    EXPECT_NE(copied, templatePart);
    ASSERT_NE(copied->gameObject(), nullptr);
    EXPECT_EQ(copied->gameObject()->name(), "GoodTemplate(Clone)");

    // ResPart keeps the inherited initialisation, so the composite's promise is resolved without a
    // step and its one sub-module has been reported once.
    auto init = composite->Init();
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(composite->initialised, std::vector<IModule*>{copied});
}

}  // namespace
}  // namespace apptest
