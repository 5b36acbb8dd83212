// Content names the framework's components, records and generic types by their registered names:
// each one comes out of a small template document with its fields read.
#include <gtest/gtest.h>

#include "assets/boot/AssetsLayer.h"
#include "assets/cache/AddrGroups.h"
#include "assets/misc/Expose.h"
#include "assets/tools/PhaseLoop.h"
#include "assets/tools/Route.h"
#include "kernel/signals/GlobalEvent.h"
#include "kernel/modules/ModuleManifest.h"
#include "kernel/app/AppSceneBoot.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/Json.h"
#include "platform/json/JsonText.h"
#include "platform/reflect/SystemTypes.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/runtime/Runtime.h"
#include "ui/adapters/UIElementLink.h"
#include "ui/animations/ManualAnimator.h"
#include "ui/boot/UiLayer.h"
#include "ui/pools/Effect.h"
#include "ui/pools/PopText.h"
#include "ui/widgets/EventButton.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/windows/BounceWindowAnimation.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowLink.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"

namespace {

using namespace vantor::core;
using platform::reflect::TypeRegistry;

// Registers the platform, kernel, assets and UI layers, boots a runtime, and turns JSON text into
// live objects or records by registered type name. Build serves the tests that need game objects,
// while plain records are read with FromPlainJson. The fixture is constructed anew for each test
// but registers into the shared default registry, so the registration calls must tolerate being
// repeated.
struct ContentNames : ::testing::Test {
    ContentNames() {
        platform::RegisterPlatformLayer(TypeRegistry::Default());
        RegisterKernelLayer(TypeRegistry::Default());
        RegisterAssetsLayer(TypeRegistry::Default());
        RegisterUiLayer(TypeRegistry::Default());
        runtime.Boot();
    }
    // Works in three passes: AddRoot creates the objects, ReadFields fills their fields, and
    // Activate comes last. Fields have to wait until the whole tree exists, because a "$ref" may
    // name an object that appears later in the text. The text must be valid JSON, since the
    // document is used right after the check.
    platform::GameObject* Build(const char* text) {
        auto document = platform::json::JsonText::Parse(text);
        EXPECT_TRUE(document);
        platform::ObjectTreeReader reader(TypeRegistry::Default(), "content names");
        platform::GameObject* root = reader.AddRoot(*document, nullptr);
        reader.ReadFields();
        reader.Activate();
        return root;
    }
    platform::Runtime runtime;
};

TEST_F(ContentNames, EveryComponentComesFromATemplateByItsName) {
    // Capturing starts before Build, so errors logged while the template is read are counted.
    platform::ScopedLogCapture log;
    // The root is inactive, so its components can be inspected without being started. Its Route
    // refers to "a" and "b", which are declared further down under children. Links appear in two
    // forms: a bare path string, as in onAppInitialized, and an object with "Path", as in
    // showCurve.
    platform::GameObject* root = Build(R"({
      "name": "Root", "active": false,
      "components": [
        {"type": "Vantor.Core.AppBoot", "fields": {"debugMode": true, "onAppInitialized": "Events/Ready"}},
        {"type": "Vantor.Core.ManualAnimator", "fields": {"stateNames": ["Open", "Close"]}},
        {"type": "Vantor.Core.EventButton", "fields": {"click": "Events/Click"}},
        {"type": "Vantor.Core.PopText", "fields": {"duration": 2.5, "speed": 3}},
        {"type": "Vantor.Utils.Effect", "fields": {"capacity": 9}},
        {"type": "Vantor.Core.Route", "fields": {"points": [{"$ref": "a"}, {"$ref": "b"}]}},
        {"type": "Vantor.Core.Windows.BounceWindowAnimation",
         "fields": {"speed": 2, "showCurve": {"Path": "Configs/Curves/Show"}}}
      ],
      "children": [
        {"id": "a", "name": "A", "transform": {"position": [0, 0, 0]},
         "components": [{"type": "Vantor.Core.AppSceneBoot"}]},
        {"id": "b", "name": "B", "transform": {"position": [0, 1, 0]}}
      ]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);

    auto* boot = root->GetComponent<AppBoot>();
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(boot->debugMode);
    ASSERT_NE(boot->onAppInitialized, nullptr);
    // A bare string in the template becomes a link object holding that path unchanged.
    EXPECT_EQ(boot->onAppInitialized->GetPath(), "Events/Ready");
    EXPECT_EQ(root->GetComponent<ManualAnimator>()->stateNames, (std::vector<std::string>{"Open", "Close"}));
    ASSERT_NE(root->GetComponent<EventButton>()->click, nullptr);
    EXPECT_EQ(root->GetComponent<EventButton>()->click->GetPath(), "Events/Click");
    // The template gives no value for this field, and an omitted link stays null instead of
    // becoming an empty link.
    EXPECT_EQ(root->GetComponent<EventButton>()->up, nullptr);
    EXPECT_FLOAT_EQ(root->GetComponent<PopText>()->duration, 2.5f);
    EXPECT_EQ(root->GetComponent<vantor::utils::Effect>()->capacity, 9);
    auto* route = root->GetComponent<Route>();
    ASSERT_NE(route, nullptr);
    // The end point is the position of B, the second entry in points. A sits at the origin, so a
    // lost or swapped reference would give a different result.
    EXPECT_EQ(route->GetEndPoint(), platform::Vector3(0, 1, 0));
    auto* bounce = root->GetComponent<BounceWindowAnimation>();
    ASSERT_NE(bounce, nullptr);
    EXPECT_FLOAT_EQ(bounce->speed, 2);
    EXPECT_EQ(bounce->showCurve.GetPath(), "Configs/Curves/Show");
    // Components on nested children are built by name as well, not just those on the root.
    EXPECT_NE(root->transform().Find("A")->gameObject()->GetComponent<AppSceneBoot>(), nullptr);
}

TEST_F(ContentNames, GenericRecordsAndLinksAreNamedToo) {
    const auto& registry = TypeRegistry::Default();
    // The closed records are found by name and through their generic definition.
    const auto* definition = registry.Find("Vantor.Core.StateSwitch`1");
    ASSERT_NE(definition, nullptr);
    // The list holds the generic definition followed by its type argument. Addresses are compared,
    // so the lookup must return the very descriptor that Get gives for the closed type, not an
    // equal second one.
    EXPECT_EQ(vantor::utils::Expose::GetType(std::vector{definition, &registry.Get<int32_t>()}),
              &registry.Get<StateSwitch<int32_t>>());
    // A closed generic can also be found by its full name, with the argument in brackets, and
    // created through its C++ type.
    EXPECT_NE(registry.Create<PhaseLoop<int32_t>>(*registry.Find("Vantor.Core.PhaseLoop`1[System.Int32]")), nullptr);

    platform::GameObject* shown = Build(R"({"name": "Shown"})");
    auto record = platform::json::JsonText::Parse(R"({"states": [{"state": 2, "activeObjects": []}]})");
    ASSERT_TRUE(record);
    auto states = std::make_shared<StateSwitch<int32_t>>();
    ASSERT_TRUE(platform::json::FromPlainJson(*record, *states));
    ASSERT_EQ(states->states.size(), 1u);
    // The record was read with an empty activeObjects list, so the object is attached by hand to
    // the entry for state 2.
    states->states[0].activeObjects.emplace_back(shown);
    // No entry exists for state 3, so the object listed under state 2 is switched off. SetUp(2)
    // then matches the entry and switches it on again.
    states->SetUp(3);
    EXPECT_FALSE(shown->activeSelf());
    states->SetUp(2);
    EXPECT_TRUE(shown->activeSelf());

    // Link classes named by content, and the event asset's default arguments read as a link.
    EXPECT_NE(registry.Find("Vantor.Core.UIElementLink"), nullptr);
    EXPECT_TRUE(registry.Find("Vantor.Core.WindowLink")->HasMark("FlatHierarchy"));
    auto event = std::make_shared<GlobalEvent>();
    auto eventJson = platform::json::JsonText::Parse(R"({"defaultArguments": "Events/Args/Big"})");
    ASSERT_TRUE(platform::json::FromPlainJson(*eventJson, *event));
    // The JSON holds a plain string, yet the field comes out as a link object whose path is that
    // string.
    ASSERT_NE(event->defaultArguments, nullptr);
    EXPECT_EQ(event->defaultArguments->GetPath(), "Events/Args/Big");
    EXPECT_EQ(std::string(registry.Find("Vantor.Core.EventArgumentsLink")->FullName()), "Vantor.Core.EventArgumentsLink");
}

TEST_F(ContentNames, AssetClassesCarryTheirLabelsAndGroups) {
    const auto& registry = TypeRegistry::Default();
    EXPECT_EQ(AddrLabel::Of(registry.Get<ModuleManifest>()), (std::vector<std::string>{"Module"}));
    EXPECT_EQ(AddrLabel::Of(registry.Get<Window>()), (std::vector<std::string>{"Window"}));
    EXPECT_EQ(AddrGroup::Of(registry.Get<Window>()), AddrGroups::Windows);
    // A type without labels yields an empty list, not an error.
    EXPECT_TRUE(AddrLabel::Of(registry.Get<GlobalEvent>()).empty());
}

}  // namespace
