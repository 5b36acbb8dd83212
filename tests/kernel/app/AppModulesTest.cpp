/*
 * Checks how the App creates, orders, initialises, looks up and unloads modules. Macros stamp out
 * small interfaces and modules, the fixture enters them with their dependency lists in the shared
 * type registry, and the tests add manifests, start the App and drive it through links. Outcomes
 * are read from promise states, the logger, the engine log and the list of factory calls, which
 * Start clears so that a test sees just its own entries. Two modules are steered through static
 * members, since the factory constructs them and not the test.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "kernel/modules/BehaviourModule.h"
#include "kernel/app/IScreenTransition.h"

namespace apptest {
namespace {

#define APPTEST_INTERFACE(Name) APPTEST_INTERFACE_IN("Game.Tests", Name)
APPTEST_INTERFACE(IX)
APPTEST_INTERFACE(IY)
APPTEST_INTERFACE(IZ)
APPTEST_INTERFACE(IW)
APPTEST_INTERFACE(IMissing)
APPTEST_INTERFACE(IA)
APPTEST_INTERFACE(IB)
APPTEST_INTERFACE(IP)
APPTEST_INTERFACE(IQ)
APPTEST_INTERFACE(IAds)
APPTEST_INTERFACE(IAdNetwork)
APPTEST_INTERFACE(IThrowing)
APPTEST_INTERFACE(IRecovering)
APPTEST_INTERFACE(IWindowsLike)
APPTEST_INTERFACE(IGated)
APPTEST_INTERFACE(IMiddle)
APPTEST_INTERFACE(ITop)
#undef APPTEST_INTERFACE

#define APPTEST_MODULE(Name, Base, ...)                                    \
    class Name : public Base, __VA_ARGS__ {                                \
    public:                                                                \
        static constexpr std::string_view kTypeName = "Game.Tests." #Name; \
        static constexpr std::string_view kModuleName = "Game.Tests";      \
        int initCalls = 0;                                                 \
        IPromisePtr<> Init() override {                                    \
            ++initCalls;                                                   \
            return Base::Init();                                           \
        }
#define APPTEST_END };

APPTEST_MODULE(XImpl, Module, public IX)
APPTEST_END
APPTEST_MODULE(YImpl, Module, public IY)
IPromisePtr<> GetInitPromise() override {
    return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>("boom"));
}
APPTEST_END
APPTEST_MODULE(ZImpl, Module, public IZ)
APPTEST_END
APPTEST_MODULE(WImpl, Module, public IW)
APPTEST_END
APPTEST_MODULE(AImpl, Module, public IA)
APPTEST_END
APPTEST_MODULE(BImpl, Module, public IB)
APPTEST_END
APPTEST_MODULE(PImpl, Module, public IP)
APPTEST_END
APPTEST_MODULE(QImpl, Module, public IQ)
APPTEST_END
// The ads mediator and a network that also answers as an ads module.
APPTEST_MODULE(AdsMediator, Module, public IAds)
IPromisePtr<> GetInitPromise() override {
    // Init stays pending until the network's creation has resolved, so the mediator cannot be
    // ready before the network. The lambda keeps its own copy of done, as it may run after this
    // method has returned.
    auto done = Promise<>::Create();
    GetApp()->CreateModule(GetApp()->GetModuleLink<IAdNetwork>())->Then([done](const std::shared_ptr<IModule>&) {
        done->Resolve();
    });
    return done;
}
APPTEST_END
APPTEST_MODULE(AdNetwork, Module, public IAdNetwork, public IAds)
APPTEST_END
// A scene-component module whose init throws (the base does not guard it).
APPTEST_MODULE(ThrowingBehaviour, BehaviourModule, public IThrowing)
IPromisePtr<> GetInitPromise() override { throw platform::InvalidOperationException("init throws"); }
APPTEST_END
// Fails its init, answers Failed, then Success once the test says so.
APPTEST_MODULE(Recovering, Module, public IRecovering)
    static Recovering*& Last() {
        // Holds the instance constructed last. The factory makes the module and a pending creation
        // hands nothing out, so this pointer is how the test reaches it. It does not own the
        // module.
        static Recovering* last = nullptr;
        return last;
    }
    Recovering() { Last() = this; }
    // One signal serves the whole life of the module: it can fire Failed and later Success to the
    // same listeners, which a promise, settled once, could not do.
    std::shared_ptr<Signal<ReInitializationResult>> answer = std::make_shared<Signal<ReInitializationResult>>();
    IPromisePtr<> GetInitPromise() override {
        return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>("offline"));
    }
    std::shared_ptr<Signal<ReInitializationResult>> HandleReInitialization() override { return answer; }
    void Recover() {
        // The rejected promise is replaced before the signal fires, so a listener that reacts to
        // Success by looking at initPromise finds it resolved. The other order would show it the
        // old failure.
        initPromise = Promise<>::Resolved();
        answer->Fire(ReInitializationResult::Success);
    }
APPTEST_END
APPTEST_MODULE(WindowsLike, Module, public IWindowsLike, public IScreenTransition)
PromisePtr<> cover = Promise<>::Create();
IPromisePtr<> MakeTransition(IPromisePtr<>, std::function<void()> action) override {
    action();
    return cover;
}
APPTEST_END
// Ready only when the test says so.
APPTEST_MODULE(GatedImpl, Module, public IGated)
static PromisePtr<>& Gate() {
    // Null until a test assigns it, and static, so it outlives the test. The gate is set before
    // the module is created and reset at the end.
    static PromisePtr<> gate;
    return gate;
}
IPromisePtr<> GetInitPromise() override { return Gate(); }
APPTEST_END
APPTEST_MODULE(MiddleImpl, Module, public IMiddle)
APPTEST_END
APPTEST_MODULE(TopImpl, Module, public ITop)
APPTEST_END
#undef APPTEST_MODULE
#undef APPTEST_END

template <typename Iface, typename Impl, typename Base = Module>
void RegisterPair(std::optional<DependsOnModules> dependencies = std::nullopt) {
    // The default registry outlives a single test, while gtest builds a new fixture for each one,
    // so registration must tolerate being repeated. A class that is already registered keeps the
    // dependency list of its first registration, as later calls return before reaching Mark.
    auto& registry = platform::reflect::TypeRegistry::Default();
    if (registry.IsRegistered<Impl>()) return;
    if (!registry.IsRegistered<Iface>()) registry.Register<Iface>().template Interface<IModule>();
    auto builder = registry.Register<Impl>().template Base<Base>().template Interface<Iface>();
    if (dependencies) builder.Mark(DependsOnModules::Key, *dependencies);
}

// Returns the described exception of a promise that has already been rejected; for a resolved or
// pending one the text comes back empty. The callback writes to a local by reference, so the
// promise must be settled by the time of the call.
std::string FailureText(const ModulePromise& promise) {
    std::string text;
    promise->Catch([&](const std::exception_ptr& e) { text = platform::Describe(e); });
    return text;
}

// Registers the modules with their dependency shapes before a test body runs: IX with a failing
// and an undefined dependency, the cycles IA/IB and IP/IQ, and the chain from ITop over IMiddle to
// IGated. Registration alone creates no module; a test adds manifests for the ones it needs.
class AppModulesTest : public AppFixture {
protected:
    AppModulesTest() {
        auto& registry = platform::reflect::TypeRegistry::Default();
        // Registered as a type but given no implementation or manifest, so a lookup knows the type
        // and still ends in the "not defined" warning.
        if (!registry.IsRegistered<IMissing>()) registry.Register<IMissing>().Interface<IModule>();
        RegisterPair<IX, XImpl>(DependsOnModules::Of<IY, IMissing, IZ>());
        RegisterPair<IY, YImpl>();
        RegisterPair<IZ, ZImpl>();
        RegisterPair<IW, WImpl>(DependsOnModules::Of<IY>());
        RegisterPair<IA, AImpl>(DependsOnModules::Of<IB>());
        RegisterPair<IB, BImpl>(DependsOnModules::Of<IA>());
        RegisterPair<IP, PImpl>(DependsOnModules::Of<IQ>());
        RegisterPair<IQ, QImpl>(DependsOnModules::Of<IP>());
        RegisterPair<IAds, AdsMediator>();
        if (!registry.IsRegistered<IAdNetwork>()) registry.Register<IAdNetwork>().Interface<IModule>();
        if (!registry.IsRegistered<AdNetwork>())
            registry.Register<AdNetwork>().Base<Module>().Interface<IAdNetwork>().Interface<IAds>();
        RegisterPair<IThrowing, ThrowingBehaviour, BehaviourModule>();
        RegisterPair<IRecovering, Recovering>();
        RegisterPair<IWindowsLike, WindowsLike>();
        RegisterPair<IGated, GatedImpl>();
        RegisterPair<IMiddle, MiddleImpl>(DependsOnModules::Of<IGated>());
        RegisterPair<ITop, TopImpl>(DependsOnModules::Of<IMiddle>());
        AddBuiltIns();
    }

    // Starts the App with the given on-demand manifests and clears the logs.
    void Start(bool debug = true) {
        // With debug on, the logger also gets the info lines about creating and initialising;
        // without it a successful creation logs nothing, which lets tests expect an empty log.
        // Start-up entries are dropped below so that later counts begin at zero.
        CreateApp(debug);
        ASSERT_TRUE(StepUntilInitialized());
        logger->lines.clear();
        engineLog->Clear();
        factoryCalls.clear();
    }
    // The module gets a manifest, so links to it can be found, but start-up skips it and the test
    // decides when it is made.
    template <typename Iface, typename Impl>
    void OnDemand() {
        AddManifest<Iface, Impl>(false)->module.createAfterAppLoaded = false;
    }
};

TEST_F(AppModulesTest, DependenciesAreResolvedInOrderAndFailuresAreLoggedWithTheirTexts) {
    OnDemand<IX, XImpl>();
    OnDemand<IY, YImpl>();
    OnDemand<IZ, ZImpl>();
    OnDemand<IW, WImpl>();
    Start();

    // No Step follows: the promises involved are already settled, so the whole chain runs inside
    // this call and its log can be compared at once.
    auto x = App::Core()->CreateModule(LinkOf<IX, XImpl>());
    std::vector<float> progress;
    x->Progress([&](float p) { progress.push_back(p); });
    // Dependencies come in the listed order IY, IMissing, IZ, and XImpl initialises after them.
    // The boom text is logged twice, once for the failed init of YImpl and once for the dependency
    // IX could not get. IMissing has no link, so it gives a warning and no "Trying to resolve"
    // line. None of this stops IX.
    const std::vector<LoggedLine> expected = {
        {"info", "Trying to create IX"},
        {"info", "Trying to resolve dependency: <b>IY</b> for <b>IX</b>"},
        {"info", "Trying to create IY"},
        {"info", "Trying to initialize Game.Tests.YImpl"},
        {"exception", "InvalidOperationException: boom"},
        {"error", "Cannot init module Interface: IY, Implementation: YImpl"},
        {"exception", "InvalidOperationException: boom"},
        {"error", "Cannot resolve dependency Interface: IY, Implementation: YImpl for module Interface: IX, Implementation: XImpl"},
        {"warning", "Module of type IMissing not defined!"},
        {"info", "Trying to resolve dependency: <b>IZ</b> for <b>IX</b>"},
        {"info", "Trying to create IZ"},
        {"info", "Trying to initialize Game.Tests.ZImpl"},
        {"info", "Game.Tests.ZImpl initialized"},
        {"info", "Trying to initialize Game.Tests.XImpl"},
        {"info", "Game.Tests.XImpl initialized"},
    };
    EXPECT_EQ(logger->lines, expected);
    ASSERT_EQ(x->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(progress, std::vector<float>{1.0f});
    EXPECT_EQ(App::Core()->GetModule<IY>(), nullptr);
    EXPECT_NE(App::Core()->GetModule<IX>(), nullptr);
    EXPECT_EQ(engineLog->Count(platform::LogLevel::Exception), 1u);

    // A second dependent of IY joins the failed creation: the factory is not asked again.
    auto w = App::Core()->CreateModule(LinkOf<IW, WImpl>());
    EXPECT_EQ(w->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(std::count_if(factoryCalls.begin(), factoryCalls.end(),
                            [](const std::string& c) { return c.find("IY") != std::string::npos; }),
              1);
}

TEST_F(AppModulesTest, CreatingALinkTwiceMakesOneModule) {
    OnDemand<IZ, ZImpl>();
    Start(false);
    auto first = App::Core()->CreateModule(LinkOf<IZ, ZImpl>());
    auto second = App::Core()->CreateModule(LinkOf<IZ, ZImpl>());
    std::shared_ptr<IModule> a, b;
    first->Done([&](const std::shared_ptr<IModule>& m) { a = m; });
    second->Done([&](const std::shared_ptr<IModule>& m) { b = m; });
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(factoryCalls.size(), 1u);
}

TEST_F(AppModulesTest, ALinkFindsItsReadyModuleAndKeepsIt) {
    OnDemand<IZ, ZImpl>();
    Start(false);
    ModuleLink link = LinkOf<IZ, ZImpl>();
    // Not ready yet: nothing is kept, and the next call asks again.
    EXPECT_EQ(link.GetModule<IZ>(), nullptr);
    EXPECT_EQ(link.module, nullptr);
    App::Core()->CreateModule(link);
    auto found = link.GetModule<IZ>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, std::dynamic_pointer_cast<IZ>(App::Core()->GetModule<IZ>()));
    EXPECT_EQ(link.GetModule<ZImpl>().get(), dynamic_cast<ZImpl*>(found.get()));
    EXPECT_EQ(link.GetModule<IY>(), nullptr);  // a cast to another interface gives nothing
    EXPECT_EQ(link.module, std::dynamic_pointer_cast<IModule>(found));  // kept for the next call
}

TEST_F(AppModulesTest, AbsentLinksAndUnresolvedInterfacesReject) {
    Start(false);
    EXPECT_EQ(FailureText(App::Core()->CreateModule(std::nullopt)), "Exception: Module not found!");
    ModuleLink unresolved;
    // A well-formed name that no registered type has: the link is present but its interface stays
    // unresolved, which gives a different message from an absent link.
    unresolved.interfaceType = SerializedType(std::string("Game.Tests.Nothing, Game.Tests"));
    EXPECT_EQ(FailureText(App::Core()->CreateModule(unresolved)), "Exception: Module interface type not found!");

    auto loaded = App::Core()->LoadModule<IMissing>();
    std::string text;
    loaded->Catch([&](const std::exception_ptr& e) { text = platform::Describe(e); });
    EXPECT_EQ(text, "Exception: Module not found!");
    EXPECT_EQ(logger->Count("warning", "Module of type IMissing not defined!"), 1u);
}

// Covers a cycle where one side is already ready. BImpl is made first as a core module and
// resolves although it lists IA; creating IA then finds IB ready and listing IA back. That is
// logged as one error, and AImpl still becomes ready without BImpl being initialised a second
// time.
TEST_F(AppModulesTest, AModuleOfAReadyDependencyThatListsItBackIsNotInitialisedAgain) {
    AddManifest<IB, BImpl>(false)->module.createAfterAppLoaded = false;
    AddManifest<IA, AImpl>(false)->module.createAfterAppLoaded = false;
    Start(false);
    auto b = App::Core()->CreateCoreModule<IB, BImpl>();
    ASSERT_EQ(b->CurrentState(), PromiseState::Resolved);
    auto bModule = App::Core()->GetModule<BImpl>();
    ASSERT_NE(bModule, nullptr);
    const int bInits = bModule->initCalls;

    auto a = App::Core()->CreateModule(LinkOf<IA, AImpl>());
    EXPECT_EQ(a->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(logger->Count("error", "Circular dependency detected: BImpl and AImpl depend on each other"), 1u);
    EXPECT_EQ(bModule->initCalls, bInits);
    EXPECT_NE(App::Core()->GetModule<IA>(), nullptr);
}

TEST_F(AppModulesTest, ADependencyStillWaitingForAnotherIsAwaitedAndNoCycleIsReported) {
    GatedImpl::Gate() = Promise<>::Create();
    OnDemand<IGated, GatedImpl>();
    OnDemand<IMiddle, MiddleImpl>();
    OnDemand<ITop, TopImpl>();
    Start(false);
    auto middle = App::Core()->CreateModule(LinkOf<IMiddle, MiddleImpl>());
    // IMiddle is created but waits for the gate, so ITop meets a dependency that is unfinished
    // without leading back to ITop. Taking every unfinished dependency for a cycle would log an
    // error and let ITop go ahead too early.
    auto top = App::Core()->CreateModule(LinkOf<ITop, TopImpl>());
    Step(3);
    EXPECT_EQ(middle->CurrentState(), PromiseState::Pending);
    EXPECT_EQ(top->CurrentState(), PromiseState::Pending);

    GatedImpl::Gate()->Resolve();
    Step(3);
    EXPECT_EQ(middle->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(top->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(logger->Count("error", "Circular dependency detected"), 0u);
    EXPECT_NE(App::Core()->GetModule<ITop>(), nullptr);
    GatedImpl::Gate().reset();
}

// Here both sides of the cycle are created during start-up, so neither is ready when the cycle is
// met. If each waited for the other, StepUntilInitialized could not succeed; instead the cycle is
// logged once, with PImpl named first, and both become ready.
TEST_F(AppModulesTest, TwoManifestModulesThatNeedEachOtherBothBecomeReady) {
    AddManifest<IP, PImpl>();
    AddManifest<IQ, QImpl>();
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(logger->Count("error", "Circular dependency detected: PImpl and QImpl depend on each other"), 1u);
    EXPECT_NE(App::Core()->GetModule<IP>(), nullptr);
    EXPECT_NE(App::Core()->GetModule<IQ>(), nullptr);
}

TEST_F(AppModulesTest, AThrowingInitRejectsOnlyThatModule) {
    AddManifest<IThrowing, ThrowingBehaviour>();
    AddManifest<IZ, ZImpl>();
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(logger->Count("exception", "init throws"), 1u);
    EXPECT_EQ(logger->Count("error", "Cannot init module Interface: IThrowing, Implementation: ThrowingBehaviour"), 1u);
    EXPECT_EQ(App::Core()->GetModule<IThrowing>(), nullptr);
    EXPECT_NE(App::Core()->GetModule<IZ>(), nullptr);
}

TEST_F(AppModulesTest, ARecoveringModuleStaysPendingUntilItAnswersSuccess) {
    OnDemand<IRecovering, Recovering>();
    Start(false);
    auto creation = App::Core()->CreateModule(LinkOf<IRecovering, Recovering>());
    // The init promise is rejected, but the module offers a re-initialisation signal, so its
    // creation is held open instead of failing, and no error is logged.
    ASSERT_EQ(creation->CurrentState(), PromiseState::Pending);
    std::shared_ptr<IModule> made;
    App::Core()->WaitForModule<IRecovering>([&](const std::shared_ptr<IModule>& m) { made = m; });
    ASSERT_NE(Recovering::Last(), nullptr);
    Recovering::Last()->answer->Fire(ReInitializationResult::Failed);
    EXPECT_EQ(creation->CurrentState(), PromiseState::Pending);
    EXPECT_TRUE(logger->lines.empty());
    EXPECT_EQ(made, nullptr);
    Recovering::Last()->Recover();
    EXPECT_EQ(creation->CurrentState(), PromiseState::Resolved);
    EXPECT_NE(made, nullptr);
    EXPECT_NE(App::Core()->GetModule<IRecovering>(), nullptr);
    EXPECT_TRUE(logger->lines.empty());
}

// AdNetwork implements IAds as well, so a lookup by type alone could return it for IAds. The
// manifest for IAds names AdsMediator, and that has to win in GetModule and in WaitForModule even
// while the network is ready and the mediator is not.
TEST_F(AppModulesTest, AManifestInterfaceIsAnsweredByItsOwnModuleOnly) {
    AddManifest<IAds, AdsMediator>(false)->module.createAfterAppLoaded = false;
    AddManifest<IAdNetwork, AdNetwork>(false)->module.createAfterAppLoaded = false;
    Start(false);
    std::vector<std::string> heard;
    App::Core()->WaitForModule<IAds>([&](const std::shared_ptr<IModule>& m) {
        heard.push_back(std::dynamic_pointer_cast<AdsMediator>(m) ? "mediator" : "network");
    });
    // The network becomes ready first, during the mediator's init.
    auto network = App::Core()->CreateModule(LinkOf<IAdNetwork, AdNetwork>());
    ASSERT_EQ(network->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(App::Core()->GetModule<IAds>(), nullptr);
    EXPECT_TRUE(heard.empty());
    // The mediator's init asks for the network again, gets the one made above and so finishes
    // within this call.
    App::Core()->CreateModule(LinkOf<IAds, AdsMediator>());
    EXPECT_NE(std::dynamic_pointer_cast<AdsMediator>(App::Core()->GetModule<IAds>()), nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{"mediator"});
    // Without a manifest link the first ready module implementing the class answers.
    EXPECT_NE(App::Core()->GetModule<AdNetwork>(), nullptr);
}

TEST_F(AppModulesTest, WaitForModuleActionsRunOnceGuardedAndAtOnceWhenReady) {
    OnDemand<IZ, ZImpl>();
    Start(false);
    int calls = 0;
    // The first action throws after counting. The second must still run, giving a count of 2, and
    // the exception goes to the engine log as an error instead of breaking LoadModule.
    App::Core()->WaitForModule<IZ>([&](const std::shared_ptr<IModule>&) {
        ++calls;
        throw platform::InvalidOperationException("listener fails");
    });
    App::Core()->WaitForModule<IZ>([&](const std::shared_ptr<IModule>&) { ++calls; });
    App::Core()->LoadModule<IZ>();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(engineLog->Messages(platform::LogLevel::Error), std::vector<std::string>{"listener fails"});
    App::Core()->WaitForModule<IZ>([&](const std::shared_ptr<IModule>&) { ++calls; });
    EXPECT_EQ(calls, 3);
}

TEST_F(AppModulesTest, UnloadModuleNeedsAnEarlierLookupByInterface) {
    AddManifest<IZ, ZImpl>();
    Start(false);
    // IZ was created at start-up, yet the unload answers false until a GetModule by the same
    // interface has found it. The lookup below is therefore a needed step, not just a check.
    EXPECT_FALSE(App::Core()->UnloadModule<IZ>());
    // Holding z keeps the old module's memory in use, so the final comparison cannot be fooled by
    // a new module placed at the same address.
    auto z = App::Core()->GetModule<IZ>();
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(App::Core()->UnloadModule<IZ>());
    EXPECT_EQ(App::Core()->GetModule<IZ>(), nullptr);
    EXPECT_FALSE(App::Core()->IsCreated(LinkOf<IZ, ZImpl>()));
    // It can be made again.
    App::Core()->LoadModule<IZ>();
    EXPECT_NE(App::Core()->GetModule<IZ>(), nullptr);
    EXPECT_NE(App::Core()->GetModule<IZ>(), z);
}

TEST_F(AppModulesTest, MakeTransitionRunsTheActionAndNeverRejects) {
    Start(false);
    auto waited = Promise<>::Create();
    bool ran = false;
    // The action runs inside the call, but the result follows the awaited promise. Its rejection
    // below still resolves the result, so callers chained to a transition go on when the cover
    // fails.
    auto result = App::Core()->MakeTransition(waited, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(result->CurrentState(), PromiseState::Pending);
    waited->Reject(platform::MakeError<platform::InvalidOperationException>("cover failed"));
    EXPECT_EQ(result->CurrentState(), PromiseState::Resolved);
}

TEST_F(AppModulesTest, DeclaredDependenciesComeAsLinksInTheListedOrder) {
    OnDemand<IY, YImpl>();
    OnDemand<IZ, ZImpl>();
    Start(false);
    XImpl x;
    x.SetUp(App::Core());
    auto links = x.GetDependencies().ToVector();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0], std::optional<ModuleLink>(LinkOf<IY, YImpl>()));
    // An undefined module leaves an empty entry instead of being skipped, so positions still match
    // the declared list: IY at 0, IMissing at 1, IZ at 2.
    EXPECT_FALSE(links[1].has_value());
    EXPECT_EQ(links[2], std::optional<ModuleLink>(LinkOf<IZ, ZImpl>()));
    EXPECT_EQ(logger->Count("warning", "Module of type IMissing not defined!"), 1u);
}

// An App that answers every interface with a link of its own and records what it was asked.
class LinkAnsweringApp : public IApp {
public:
    explicit LinkAnsweringApp(ModuleLink link) : answer(std::move(link)) {}
    ModuleLink answer;
    std::vector<std::type_index> asked;
    IBoot* Boot() const override { return nullptr; }
    ModulePromise CreateModule(const std::optional<ModuleLink>&) override { return nullptr; }
    std::optional<ModuleLink> GetModuleLink(std::type_index type) override {
        asked.push_back(type);
        return answer;
    }
    // Gives nothing, so a resolution going through this overload would show up as empty links and
    // an empty asked list.
    std::optional<ModuleLink> GetModuleLink(const platform::reflect::TypeInfo*) override { return std::nullopt; }
    void Unload() override {}
    IPromisePtr<> MakeTransition(IPromisePtr<>, std::function<void()>) override { return nullptr; }
    std::shared_ptr<IModule> FindModule(std::type_index, ImplementsTest) override { return nullptr; }
    std::shared_ptr<IModule> GetReadyModule(const ModuleLink&) override { return nullptr; }
    void WaitForModuleOf(std::type_index, ImplementsTest, ModuleAction) override {}
    ModulePromise LoadModuleOf(std::type_index) override { return nullptr; }
    bool UnloadModuleOf(std::type_index) override { return false; }
    std::shared_ptr<IModule> ServiceModule(AppService) override { return nullptr; }
};

TEST_F(AppModulesTest, DeclaredDependenciesResolveThroughTheAppGivenToSetUp) {
    // The current App knows IY, so the empty entries of the module that was not set up show that
    // it did not fall back on that App.
    OnDemand<IY, YImpl>();
    Start(false);
    // Not set up: no App to resolve with, so every entry is nothing and the current App is not asked.
    XImpl unset;
    auto none = unset.GetDependencies().ToVector();
    ASSERT_EQ(none.size(), 3u);
    for (const auto& link : none) EXPECT_FALSE(link.has_value());
    EXPECT_EQ(logger->Count("warning", "not defined!"), 0u);

    // Every type gets the IZ link here, even IMissing, so three equal links and no warning show
    // that the answers came from this App. It is declared before x and so outlives the module that
    // is given its address.
    LinkAnsweringApp other(LinkOf<IZ, ZImpl>());
    XImpl x;
    x.SetUp(&other);
    auto links = x.GetDependencies().ToVector();
    const std::vector<std::type_index> expected{typeid(IY), typeid(IMissing), typeid(IZ)};
    EXPECT_EQ(other.asked, expected);
    ASSERT_EQ(links.size(), 3u);
    for (const auto& link : links) EXPECT_EQ(link, std::optional<ModuleLink>(LinkOf<IZ, ZImpl>()));
    EXPECT_EQ(logger->Count("warning", "not defined!"), 0u);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

class IShared : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IShared";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class FirstShared : public Module, public IShared {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.FirstShared";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class SecondShared : public Module, public IShared {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.SecondShared";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class IBehaviourCore : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IBehaviourCore";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class BehaviourCore : public BehaviourModule, public IBehaviourCore {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.BehaviourCore";
    static constexpr std::string_view kModuleName = "Game.Tests";
};

TEST_F(AppModulesTest, WithoutAManifestTheFirstReadyImplementationAnswersForGood) {
    auto& registry = platform::reflect::TypeRegistry::Default();
    // The three types are entered together, so checking one of them covers them all when the
    // registry has kept them from an earlier run of the test.
    if (!registry.IsRegistered<FirstShared>()) {
        registry.Register<IShared>().Interface<IModule>();
        registry.Register<FirstShared>().Base<Module>().Interface<IShared>();
        registry.Register<SecondShared>().Base<Module>().Interface<IShared>();
    }
    Start(false);
    App::Core()->CreateCoreModule<IShared, FirstShared>();
    auto first = App::Core()->GetModule<IShared>();
    ASSERT_NE(std::dynamic_pointer_cast<FirstShared>(first), nullptr);
    App::Core()->CreateCoreModule<IShared, SecondShared>();
    EXPECT_EQ(App::Core()->ReadyModules().size(), 9u);
    EXPECT_EQ(App::Core()->GetModule<IShared>(), first);
}

TEST_F(AppModulesTest, ABehaviourCoreModuleLivesOnItsOwnObject) {
    auto& registry = platform::reflect::TypeRegistry::Default();
    if (!registry.IsRegistered<BehaviourCore>()) {
        registry.Register<IBehaviourCore>().Interface<IModule>();
        registry.Register<BehaviourCore>().Base<BehaviourModule>().Interface<IBehaviourCore>();
    }
    Start(false);
    // Makes the module as a component on a game object of its own, named after the class without
    // its namespace prefix.
    auto created = App::Core()->CreateBehaviourCoreModule<IBehaviourCore, BehaviourCore>();
    ASSERT_EQ(created->CurrentState(), PromiseState::Resolved);
    auto module = App::Core()->GetModule<BehaviourCore>();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(module->gameObject(), nullptr);
    EXPECT_EQ(module->gameObject()->name(), "BehaviourCore");
    // Created as a core module, it is not recorded as the creation of a link, so IsCreated answers
    // false although the module is ready.
    EXPECT_FALSE(App::Core()->IsCreated(LinkOf<IBehaviourCore, BehaviourCore>()));
}

}  // namespace
}  // namespace apptest
