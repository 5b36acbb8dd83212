/*
 * Checks how a stored type string is shortened for display, how it resolves against a registry,
 * and how load-type flags combine and are queried. Each type test builds its own TypeRegistry, so
 * a lookup finds nothing but what that test registered. A string naming an unregistered type keeps
 * its text but stays undefined.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "kernel/modules/ModuleLoadType.h"
#include "kernel/modules/SerializedType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {
namespace {

struct Known {
    static constexpr std::string_view kTypeName = "Game.Known";
    static constexpr std::string_view kModuleName = "Game";
};

TEST(SerializedTypeTest, ShortNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"A.B.C, Asm, Version=1", "C"},
        {"", "None"},
        {"Plain", "Plain"},
        {"Vantor.Core.LocalizationManager+SelectedLanguage, Vantor.Core", "LocalizationManager+SelectedLanguage"},
    };
    // The registry stays empty, so the short name must come from the text alone: the part before
    // the first comma, after its last dot.
    platform::reflect::TypeRegistry registry;
    for (const auto& [stored, name] : cases) EXPECT_EQ(SerializedType(stored, &registry).Name(), name) << stored;
}

TEST(SerializedTypeTest, OnlyRegisteredTypesResolve) {
    platform::reflect::TypeRegistry registry;
    registry.Register<Known>();
    SerializedType known("Game.Known, Game", &registry);
    EXPECT_TRUE(known.IsDefined());
    EXPECT_EQ(known.Type(), registry.Find<Known>());
    SerializedType unknown("System.Diagnostics.Process, System", &registry);
    EXPECT_FALSE(unknown.IsDefined());
    EXPECT_EQ(unknown.TypeString(), "System.Diagnostics.Process, System");
    EXPECT_FALSE(SerializedType().IsDefined());

    SerializedType fromType(registry.Find<Known>());
    EXPECT_EQ(fromType.TypeString(), "Game.Known, Game");
    EXPECT_TRUE(fromType == known);
    EXPECT_EQ(fromType.Hash(), known.Hash());
    EXPECT_FALSE(fromType == unknown);
    // A default-constructed value has the fixed hash zero.
    EXPECT_EQ(SerializedType().Hash(), 0u);
    std::unordered_set<SerializedType> set{known, fromType, unknown};
    // known and fromType are equal and hash alike, so the three values collapse into two entries.
    EXPECT_EQ(set.size(), 2u);
}

TEST(ModuleLoadTypeTest, FlagQueries) {
    const auto both = ModuleLoadType::OnDemand | ModuleLoadType::OnInitialize;
    EXPECT_TRUE(Contains(both, ModuleLoadType::OnDemand));
    EXPECT_TRUE(Contains(both, ModuleLoadType::OnInitialize));
    EXPECT_FALSE(Contains(ModuleLoadType::OnDemand, ModuleLoadType::OnInitialize));
    EXPECT_EQ(static_cast<int>(both), 3);
}

}  // namespace
}  // namespace vantor::core
