/*
 * Follows a module from its description to an instance. A ModuleLink holds the implementation, the
 * interface and optional links to a template and a config. ModuleFactory loads manifests in Init
 * and then lists the links of the enabled ones by load type. RuntimeModuleFactory turns a link
 * into an object with the help of the type registry, searching for an implementation if the link
 * names only an interface. The fixture fills a registry of its own with demo classes that stand
 * for the plain, the scene and the failing case.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "kernel/modules/BehaviourModule.h"
#include "kernel/modules/KernelTypes.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleFactory.h"
#include "kernel/modules/ModuleLink.h"
#include "kernel/modules/RuntimeModuleFactory.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {
namespace {

class Link : public ModuleConfigLink {
public:
    explicit Link(std::string address, std::shared_ptr<ModuleConfig> config = nullptr)
        : path(std::move(address)), asset(std::move(config)) {}
    // The address "null" marks an empty link, which is something other than having no link object.
    bool IsEmpty() const override { return path == "null"; }
    std::string GetPath() const override { return path; }
    std::shared_ptr<ModuleConfig> Value() const override { return asset; }
    IPromisePtr<std::shared_ptr<ModuleConfig>> Load() override {
        // Resolves even when there is no asset; the value is then null.
        return Promise<std::shared_ptr<ModuleConfig>>::Resolved(asset);
    }
    // A new link object with the same address, sharing the asset.
    std::shared_ptr<ModuleConfigLink> CopyLink() const override { return std::make_shared<Link>(path, asset); }

    std::string path;
    std::shared_ptr<ModuleConfig> asset;
};
struct TemplateLink : BehaviourModuleLink {
    explicit TemplateLink(std::string address) : path(std::move(address)) {}
    bool IsEmpty() const override { return path == "null"; }
    std::string GetPath() const override { return path; }
    std::shared_ptr<BehaviourModuleLink> CopyLink() const override { return std::make_shared<TemplateLink>(path); }
    std::string path;
};

struct IDemo : virtual IModule {
    static constexpr std::string_view kTypeName = "Game.IDemo";
    static constexpr std::string_view kModuleName = "Game";
};
// The two constructors let the tests see which way the factory went: ConfigLink is set only if the
// one with the parameter was used.
struct PlainDemo : Module, IDemo {
    static constexpr std::string_view kTypeName = "Game.PlainDemo";
    static constexpr std::string_view kModuleName = "Game";
    PlainDemo() = default;
    explicit PlainDemo(std::shared_ptr<ModuleConfigLink> config) : Module(std::move(config)) {}
};
struct SceneDemo : BehaviourModule, IDemo {
    static constexpr std::string_view kTypeName = "Game.SceneDemo";
    static constexpr std::string_view kModuleName = "Game";
};
// Throws while being built, so the factory meets a class that is registered and fits the interface
// but cannot be made.
struct BrokenDemo : Module, IDemo {
    static constexpr std::string_view kTypeName = "Game.BrokenDemo";
    static constexpr std::string_view kModuleName = "Game";
    BrokenDemo() { throw platform::InvalidOperationException("cannot build"); }
};

class ModuleDescriptorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterKernelTypes(registry);
        registry.Register<IDemo>().Interface<IModule>();
        // Registered before PlainDemo on purpose: the search for a plain class goes in
        // registration order and has to get past this one.
        registry.Register<BrokenDemo>().Base<Module>().Interface<IDemo>();
        // The Configurable mark and the factory taking a config link belong together: the link
        // reaches the constructor through that factory. A link without a usable config still leads
        // to the parameterless constructor.
        registry.Register<PlainDemo>()
            .Base<Module>()
            .Interface<IDemo>()
            .FactoryWith<std::shared_ptr<ModuleConfigLink>>([](const std::shared_ptr<ModuleConfigLink>& c) {
                return std::make_shared<PlainDemo>(c);
            })
            .Mark(ModuleMarks::Configurable);
        // Comes last, yet an interface-only link picks it first, which shows that scene modules go
        // before plain ones whatever the order.
        registry.Register<SceneDemo>().Base<BehaviourModule>().Interface<IDemo>();
    }
    const platform::reflect::TypeInfo* T(std::string_view name) { return registry.Find(name); }

    platform::reflect::TypeRegistry registry;
    platform::ScopedLogCapture log;
};

TEST_F(ModuleDescriptorTest, LinksCompareByTypesAndTemplateNotByConfig) {
    ModuleLink a(T("Game.PlainDemo"), T("Game.IDemo"), nullptr, std::make_shared<Link>("Configs/A"));
    ModuleLink b(T("Game.PlainDemo"), T("Game.IDemo"), nullptr, std::make_shared<Link>("Configs/B"));
    // The load flag takes no part in the comparison either, so b still equals a.
    b.initializeOnLoad = false;
    EXPECT_TRUE(a == b);
    // Equal links must have equal hashes, or the unordered_set below would keep both.
    EXPECT_EQ(a.Hash(), b.Hash());

    ModuleLink other(T("Game.SceneDemo"), T("Game.IDemo"), nullptr, nullptr);
    ModuleLink withTemplate(T("Game.PlainDemo"), T("Game.IDemo"), std::make_shared<TemplateLink>("Modules/Demo"), nullptr);
    ModuleLink withEmptyTemplate(T("Game.PlainDemo"), T("Game.IDemo"), std::make_shared<TemplateLink>("null"), nullptr);
    ModuleLink withOtherEmpty(T("Game.PlainDemo"), T("Game.IDemo"), std::make_shared<TemplateLink>("null"), nullptr);
    EXPECT_FALSE(a == other);
    EXPECT_FALSE(a == withTemplate);
    EXPECT_FALSE(a == withEmptyTemplate);  // an absent template link equals only an absent one
    // Two separate template link objects with the same address are equal, so the content is
    // compared and not the pointer.
    EXPECT_TRUE(withEmptyTemplate == withOtherEmpty);
    std::unordered_set<ModuleLink> keys{a, b, other, withTemplate};
    // Four links go in and three stay, because a and b are the same key.
    EXPECT_EQ(keys.size(), 3u);
}

TEST_F(ModuleDescriptorTest, TextFormOfALink) {
    // Type names appear without their namespace, and absent parts are left out. The separator
    // belongs to the part that follows it, so a link with only an implementation starts with a
    // comma.
    const std::pair<ModuleLink, std::string> cases[] = {
        {ModuleLink(T("Vantor.Core.Clock"), T("Vantor.Core.IClock"), nullptr, nullptr), "Interface: IClock, Implementation: Clock"},
        {ModuleLink(), "empty"},
        {ModuleLink(T("Game.PlainDemo"), nullptr, nullptr, nullptr), ", Implementation: PlainDemo"},
        {ModuleLink(nullptr, T("Game.IDemo"), std::make_shared<TemplateLink>("Modules/Demo"), std::make_shared<Link>("Configs/Demo")),
         "Interface: IDemo, Config: Configs/Demo, Behaviour: Modules/Demo"},
    };
    for (const auto& [link, text] : cases) EXPECT_EQ(link.ToString(), text);
}

// The types and the addresses are carried over, while the load flag and the module instance start
// afresh. Copying must not tie two links to one running module.
TEST_F(ModuleDescriptorTest, DeepCopyMakesNewLinksAndResetsTheRest) {
    auto config = std::make_shared<Link>("Configs/Demo");
    ModuleLink link(T("Game.PlainDemo"), T("Game.IDemo"), std::make_shared<TemplateLink>("Modules/Demo"), config);
    link.initializeOnLoad = false;
    link.module = std::make_shared<PlainDemo>();
    ModuleLink copy = link.DeepCopy();
    EXPECT_TRUE(copy == link);
    // The display name is derived from the interface: "Game.IDemo" gives "IDemo".
    EXPECT_EQ(copy.displayName, "IDemo");
    ASSERT_NE(copy.configLink, nullptr);
    // The address is equal but the object is another one, so the copy's config link can change
    // without touching the source.
    EXPECT_NE(copy.configLink.get(), static_cast<ModuleConfigLink*>(config.get()));
    EXPECT_EQ(copy.configLink->GetPath(), "Configs/Demo");
    EXPECT_EQ(copy.behaviourLink->GetPath(), "Modules/Demo");
    // The source had this set to false; the copy is back at true.
    EXPECT_TRUE(copy.initializeOnLoad);
    EXPECT_EQ(copy.module, nullptr);
    EXPECT_EQ(ModuleLink().DeepCopy().configLink, nullptr);
}

std::shared_ptr<ModuleManifest> Manifest(const ModuleLink& link, bool initializeOnLoad, ModuleState state = ModuleState::Enabled) {
    auto manifest = std::make_shared<ModuleManifest>();
    manifest->module = link;
    // The load type is set in the manifest's options, not on the link, and the listing test leaves
    // the links' own flag alone.
    manifest->options.initializeOnLoad = initializeOnLoad;
    manifest->SetState(state);
    return manifest;
}

TEST_F(ModuleDescriptorTest, FactoryListsEnabledManifestsByLoadType) {
    ModuleLink a(T("Game.PlainDemo"), T("Game.IDemo"), nullptr, nullptr);
    ModuleLink b(T("Vantor.Core.Clock"), T("Vantor.Core.IClock"), nullptr, nullptr);
    ModuleLink c(T("Game.SceneDemo"), T("Game.IDemo"), nullptr, nullptr);
    // Four assets with two usable: the ModuleConfig is no manifest and c is disabled. That leaves
    // a to load on initialize and b to load on demand.
    ModuleFactory::AssetList assets{Manifest(a, true), std::make_shared<ModuleConfig>(), Manifest(b, false),
                                    Manifest(c, true, ModuleState::Disabled)};
    // The loader is called with the label "Module" and answers at once, so Init is already
    // resolved when it returns.
    ModuleFactory factory([&](const std::string& label) {
        EXPECT_EQ(label, "Module");
        return Promise<ModuleFactory::AssetList>::Resolved(assets);
    }, nullptr);
    EXPECT_EQ(factory.Init()->CurrentState(), PromiseState::Resolved);
    // Load types combine as flags, and the result keeps the order of the assets.
    EXPECT_EQ(factory.GetDefinedModules(ModuleLoadType::OnDemand | ModuleLoadType::OnInitialize), (std::vector<ModuleLink>{a, b}));
    EXPECT_EQ(factory.GetDefinedModules(ModuleLoadType::OnDemand), std::vector<ModuleLink>{b});
    EXPECT_EQ(factory.GetDefinedModules(ModuleLoadType::OnInitialize), std::vector<ModuleLink>{a});
    // Without a way to make modules, creation fails clearly.
    EXPECT_EQ(factory.CreateModule(a)->CurrentState(), PromiseState::Rejected);
}

// The loader's rejection stops at Init, which resolves with an empty list. Whoever waits for the
// factory is not held up by a missing catalog.
TEST_F(ModuleDescriptorTest, AFailedPreloadLeavesNoManifestsAndStillResolves) {
    ModuleFactory factory([](const std::string&) {
        return Promise<ModuleFactory::AssetList>::Rejected(platform::MakeError<platform::NotFoundException>("no catalog"));
    }, nullptr);
    EXPECT_EQ(factory.Init()->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(factory.GetDefinedModules(ModuleLoadType::OnDemand | ModuleLoadType::OnInitialize).empty());
}

TEST_F(ModuleDescriptorTest, ConfigurableClassesGetAConfigLinkThatHasAnAddress) {
    RuntimeModuleFactory factory(registry);
    auto loaded = std::make_shared<Link>("Configs/Demo", std::make_shared<ModuleConfig>());
    auto module = factory.CreateModuleNow(ModuleLink(T("Game.PlainDemo"), T("Game.IDemo"), nullptr, loaded));
    auto* plain = dynamic_cast<PlainDemo*>(module.get());
    ASSERT_NE(plain, nullptr);
    // The module receives the very link object from the ModuleLink, not a copy, so both see the
    // same asset.
    EXPECT_EQ(plain->ConfigLink().get(), static_cast<ModuleConfigLink*>(loaded.get()));

    // Not loaded yet: the module gets the link all the same and may load the asset itself.
    auto notLoaded = std::make_shared<Link>("Configs/Demo");
    auto later = factory.CreateModuleNow(ModuleLink(T("Game.PlainDemo"), T("Game.IDemo"), nullptr, notLoaded));
    ASSERT_NE(dynamic_cast<PlainDemo*>(later.get()), nullptr);
    EXPECT_EQ(dynamic_cast<PlainDemo*>(later.get())->ConfigLink().get(), static_cast<ModuleConfigLink*>(notLoaded.get()));

    // An empty link is no config: the parameterless constructor.
    auto empty = std::make_shared<Link>("null");
    auto bare = factory.CreateModuleNow(ModuleLink(T("Game.PlainDemo"), T("Game.IDemo"), nullptr, empty));
    ASSERT_NE(dynamic_cast<PlainDemo*>(bare.get()), nullptr);
    EXPECT_EQ(dynamic_cast<PlainDemo*>(bare.get())->ConfigLink(), nullptr);
}

// An exception from a constructor is caught and logged, and the caller gets null. The promise form
// resolves with null as well and does not reject.
TEST_F(ModuleDescriptorTest, ConstructionFailuresAreLoggedAndGiveNothing) {
    RuntimeModuleFactory factory(registry);
    EXPECT_EQ(factory.CreateModuleNow(ModuleLink(T("Game.BrokenDemo"), T("Game.IDemo"), nullptr, nullptr)), nullptr);
    EXPECT_EQ(log->Messages(platform::LogLevel::Exception), std::vector<std::string>{"InvalidOperationException: cannot build"});
    // Starts non-null, so the null checked below proves that Done ran.
    std::shared_ptr<IModule> answered = std::make_shared<PlainDemo>();
    factory.CreateModule(ModuleLink(T("Game.BrokenDemo"), nullptr, nullptr, nullptr))
        ->Done([&](const std::shared_ptr<IModule>& m) { answered = m; });
    EXPECT_EQ(answered, nullptr);
    // An empty link names neither a class nor an interface to search for, so nothing is made.
    EXPECT_EQ(factory.CreateModuleNow(ModuleLink()), nullptr);
}

TEST_F(ModuleDescriptorTest, AnInterfaceOnlyLinkFindsASceneModuleFirst) {
    platform::Runtime runtime;
    RuntimeModuleFactory factory(registry);
    // With one argument the link holds only the interface, so the factory has to look for an
    // implementation itself.
    auto module = factory.CreateModuleNow(ModuleLink(T("Game.IDemo")));
    auto* scene = dynamic_cast<SceneDemo*>(module.get());
    ASSERT_NE(scene, nullptr);
    // The factory also made the object that carries the component. It is named after the class and
    // placed in the persistent scene.
    ASSERT_NE(scene->gameObject(), nullptr);
    EXPECT_EQ(scene->gameObject()->name(), "SceneDemo");
    EXPECT_TRUE(scene->gameObject()->scene()->isPersistent());

    // Plain classes are searched in registration order, skipping those that cannot be made.
    auto plain = factory.FindPureImplementation(T("Game.IDemo"), nullptr);
    // BrokenDemo is tried first and throws, and the search moves on to PlainDemo.
    EXPECT_NE(dynamic_cast<PlainDemo*>(plain.get()), nullptr);
    // This lookup answers with a type entry and builds nothing, so it stops at BrokenDemo although
    // that class cannot be made.
    EXPECT_EQ(factory.FindFirstModuleImplementation(T("Game.IDemo")), T("Game.BrokenDemo"));
    // Having implementations does not make one of them the default: three are registered and the
    // answer is still null.
    EXPECT_EQ(factory.FindDefaultModuleImplementation(T("Game.IDemo")), nullptr);
}

}  // namespace
}  // namespace vantor::core
