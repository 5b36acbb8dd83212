/*
 * Checks that the kernel's data asset classes can be found by name in the default type registry,
 * count as platform::DataAsset and can be created from their type entry, and that a ModuleConfig
 * passes through JSON unchanged.
 */
#include <gtest/gtest.h>

#include "kernel/signals/GlobalEvent.h"
#include "kernel/promises/GlobalPromise.h"
#include "kernel/modules/KernelTypes.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/json/Json.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/assets/AssetTypes.h"

namespace vantor::core {
namespace {

TEST(KernelTypesTest, DataAssetsCanBeNamedAndReadFromContent) {
    // The platform types go in as well, because the entry of platform::DataAsset is looked up and
    // dereferenced below.
    platform::RegisterAssetTypes();
    RegisterKernelTypes();
    RegisterKernelTypes();  // a second run changes nothing
    auto& registry = platform::reflect::TypeRegistry::Default();
    for (const char* name : {"Vantor.Core.ModuleConfig", "Vantor.Core.EventArguments", "Vantor.Core.GlobalEvent",
                             "Vantor.Core.GlobalPromise"}) {
        const auto* type = registry.Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->IsAssignableTo(*registry.Find<platform::DataAsset>())) << name;
    }
    auto event = registry.Create<GlobalEvent>(*registry.Find<GlobalEvent>());
    ASSERT_NE(event, nullptr);
    auto promise = registry.Create<GlobalPromise>(*registry.Find<GlobalPromise>());
    ASSERT_NE(promise, nullptr);
    EXPECT_EQ(promise->State(), PromiseState::Pending);

    auto config = platform::json::Json::Deserialize<ModuleConfig>(R"({"enableDebugLog":true})");
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->enableDebugLog);
    // Compares the exact text, so a new serialized field in ModuleConfig changes the expected
    // string here.
    EXPECT_EQ(platform::json::Json::Serialize(*config), R"({"enableDebugLog":true})");
}

}  // namespace
}  // namespace vantor::core
