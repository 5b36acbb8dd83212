// Module links pointed at addresses by name, and the module marks the layers' registrations carry.
#include <gtest/gtest.h>

#include "assets/boot/AssetsLayer.h"
#include "assets/links/BehaviourModuleAssetLink.h"
#include "assets/links/ModuleConfigAssetLink.h"
#include "assets/localization/LocalizationManager.h"
#include "kernel/modules/LinkByName.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleFactory.h"
#include "kernel/modules/ModuleLink.h"
#include "platform/base/Errors.h"
#include "platform/reflect/TypeRegistry.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"

namespace {

using namespace vantor::core;
using platform::reflect::TypeRegistry;

// Registration comes first because both setters build a link object from a class name looked up in
// a registry; the empty registry at the end shows the same request failing when the class is not
// there.
TEST(ModuleDescriptorMarks, SetConfigPathAndSetBehaviourPathMakeTheAssetLayersLinks) {
    platform::RegisterPlatformLayer(TypeRegistry::Default());
    RegisterKernelLayer(TypeRegistry::Default());
    RegisterAssetsLayer(TypeRegistry::Default());
    ModuleLink link;
    link.SetConfigPath("Configs/LocalizationConfig");
    link.SetBehaviourPath("Modules/Timer");
    // Both links are asserted rather than expected, since the lines below dereference them.
    ASSERT_NE(std::dynamic_pointer_cast<ModuleConfigAssetLink>(link.ConfigLink()), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<BehaviourModuleAssetLink>(link.BehaviourLink()), nullptr);
    EXPECT_EQ(link.ConfigLink()->GetPath(), "Configs/LocalizationConfig");
    EXPECT_EQ(link.BehaviourLink()->GetPath(), "Modules/Timer");
    EXPECT_EQ(link.ToString(), ", Config: Configs/LocalizationConfig, Behaviour: Modules/Timer");
    // A new address replaces the link; the old one keeps its own.
    auto old = link.ConfigLink();
    // `old` shares ownership of the first link, so that object outlives its replacement and can
    // still be asked for its path.
    link.SetConfigPath("Configs/Other");
    EXPECT_EQ(old->GetPath(), "Configs/LocalizationConfig");
    EXPECT_EQ(link.ConfigLink()->GetPath(), "Configs/Other");

    // Without the asset layer's link class the kernel says which class it needs.
    TypeRegistry empty;
    // The registry is passed in here, so the links registered in the default one cannot satisfy
    // the request. An exception of another type would escape the handler and fail the test.
    try {
        MakeLinkByName<ModuleConfigLink>(ModuleLink::kConfigLinkType, "Configs/X", empty);
        ADD_FAILURE() << "no failure";
    } catch (const platform::InvalidOperationException& e) {
        EXPECT_NE(e.Message().find("Vantor.Core.ModuleConfigLink"), std::string::npos) << e.Message();
    }
}

// Marks are read back from the default registry after all three layers have registered, so an
// interface that lost its group, or was never registered, is reported by name.
TEST(ModuleDescriptorMarks, BuiltInInterfacesAreGroupedAndConfigurableModulesNameTheirConfig) {
    auto& registry = TypeRegistry::Default();
    platform::RegisterPlatformLayer(registry);
    RegisterKernelLayer(registry);
    RegisterAssetsLayer(registry);
    for (const char* name : {"Vantor.Core.ISaveStorage", "Vantor.Core.ITimer", "Vantor.Core.ICoroutineManager",
                             "Vantor.Core.IClock", "Vantor.Core.IViewFactory", "Vantor.Core.INetworkManager",
                             "Vantor.Core.ILocalizationManager"}) {
        const auto* type = registry.Find(name);
        // This stops the test before `type` is dereferenced; the group check below does the same
        // for `group`.
        ASSERT_NE(type, nullptr) << name;
        const auto* group = type->GetMark<ModuleGroup>(ModuleGroup::Key);
        ASSERT_NE(group, nullptr) << name;
        EXPECT_EQ(group->GroupId, kCoreModuleGroup);
    }
    // ConfigTypeOf yields an optional: the config's type name for a configurable module, and
    // nullopt for a type that names none, such as ModuleConfig itself.
    EXPECT_EQ(Configurable::ConfigTypeOf(registry.Get<LocalizationManager>()), std::string(LocalizationConfig::kTypeName));
    EXPECT_EQ(Configurable::ConfigTypeOf(registry.Get<ModuleConfig>()), std::nullopt);
    const CheckInterface check = CheckInterface::Of<ISaveStorage>(InterfaceSearch::Assets);
    EXPECT_EQ(check.autoSearch, InterfaceSearch::Assets);
    // The extra parentheses keep the braced list together as one macro argument.
    EXPECT_EQ(check.interfaces, (std::vector<std::type_index>{typeid(ISaveStorage)}));
    EXPECT_EQ(ModuleFactory::ManifestLabel(), "Module");
}

}  // namespace
