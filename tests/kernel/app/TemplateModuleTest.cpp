/*
 * Checks modules that are made from an asset template instead of being constructed directly. The
 * fixture puts one template in a catalog, builds an asset system on it and gives the manifest a
 * link that holds only a path. One test uses the path of that template, the other a path with no
 * entry.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "kernel/modules/BehaviourModule.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/GameObject.h"
#include "tests/support/Catalog.h"

namespace apptest {
namespace {

class ITemplated : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.ITemplated";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class TemplatedModule : public BehaviourModule, public ITemplated {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.TemplatedModule";
    static constexpr std::string_view kModuleName = "Game.Tests";
};

class PathLink : public BehaviourModuleLink {
public:
    explicit PathLink(std::string address) : path(std::move(address)) {}
    std::string path;
    bool IsEmpty() const override { return path.empty(); }
    std::string GetPath() const override { return path; }
    // The copy is a separate object with the same path, so changing one link later does not affect
    // the other.
    std::shared_ptr<BehaviourModuleLink> CopyLink() const override { return std::make_shared<PathLink>(path); }
};

class TemplateModuleTest : public AppFixture {
protected:
    TemplateModuleTest() {
        auto& registry = platform::reflect::TypeRegistry::Default();
        if (!registry.IsRegistered<TemplatedModule>()) {
            registry.Register<ITemplated>().Interface<IModule>();
            registry.Register<TemplatedModule>().Base<BehaviourModule>().Interface<ITemplated>();
        }
        AddBuiltIns();
        platform::AssetEntry entry;
        entry.address = "Modules/Templated";
        entry.kind = platform::AssetKind::Template;
        // The component type must match TemplatedModule::kTypeName exactly, since the text is all
        // that ties the template to the class.
        entry.content = R"({"name": "Templated", "components": [{"type": "Game.Tests.TemplatedModule"}]})";
        catalog->Add(std::move(entry));
        assets = testsupport::MakeAssetSystem(runtime, catalog);
    }
    // Runs before the base fixture's destructor. The app is unloaded while the asset system still
    // exists, and only then is that system released. The check covers a test that leaves no app
    // behind.
    ~TemplateModuleTest() override {
        if (std::shared_ptr<App> app = App::CoreShared()) app->Unload();
        assets.reset();
    }
    // Must be called before CreateApp, as with other manifest changes.
    void AddTemplated(const std::string& path) {
        AddManifest<ITemplated, TemplatedModule>()->module.SetBehaviourLink(std::make_shared<PathLink>(path));
    }

    std::shared_ptr<platform::AssetCatalog> catalog = std::make_shared<platform::AssetCatalog>();
    std::unique_ptr<platform::AssetSystem> assets;
};

TEST_F(TemplateModuleTest, ATemplateModuleIsACopyNamedAsItsTemplate) {
    AddTemplated("Modules/Templated");
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    auto module = App::Core()->GetModule<ITemplated>();
    ASSERT_NE(module, nullptr);
    auto* component = dynamic_cast<TemplatedModule*>(module.get());
    ASSERT_NE(component, nullptr);
    ASSERT_NE(component->gameObject(), nullptr);
    // The copy bears the template's plain name, with no suffix to mark it as a copy.
    EXPECT_EQ(component->gameObject()->name(), "Templated");
    EXPECT_TRUE(component->Initialized());
}

TEST_F(TemplateModuleTest, AMissingTemplateFailsTheModuleOnly) {
    AddTemplated("Modules/Nowhere");
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    // Start-up still completes. The module is simply absent, and one info line reports it, in the
    // same words as for a constructor that throws.
    EXPECT_EQ(App::Core()->GetModule<ITemplated>(), nullptr);
    EXPECT_EQ(logger->Count("info", "Cannot create module of type <b>TemplatedModule</b> that implements <b>ITemplated</ b >."), 1u);
}

}  // namespace
}  // namespace apptest
