// The effect field: read from a template as a reference to its target, it finds the target's
// effect player in the copy.
#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/json/RecordBuilder.h"
#include "platform/reflect/TypeRegistry.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/adapters/Effect.h"
#include "ui/adapters/UiFrameworkTypes.h"

using namespace vantor::core;
using platform::GameObject;

namespace {

// An effect player that plays nothing and keeps the positions it was given, dropping the rotation,
// so a test can tell which instance was called.
struct Sparkles : platform::Component, IEffect {
    static constexpr std::string_view kTypeName = "Game.Tests.Sparkles";
    static constexpr std::string_view kModuleName = "Game.Tests";
    std::vector<platform::Vector3> played;
    void Play(platform::Vector3 position, platform::Quaternion) override { played.push_back(position); }
};

// Gives the effect field an owner that can be registered and copied, as a game component would.
struct EffectHolder : platform::Component {
    static constexpr std::string_view kTypeName = "Game.Tests.EffectHolder";
    static constexpr std::string_view kModuleName = "Game.Tests";
    Effect effect;
};

using EffectField = uitest::UiTest;

TEST_F(EffectField, IsRegisteredAndFollowsItsTargetIntoACopy) {
    platform::reflect::TypeRegistry registry;
    RegisterUiFrameworkTypes(registry);
    ASSERT_NE(registry.Find("Vantor.Core.Effect"), nullptr);
    ASSERT_NE(registry.Find("Vantor.Core.IEffect"), nullptr);
    // The test's own two types go into the same registry as the framework's, because that registry
    // is what Instantiate gets for making the copy.
    platform::json::RegisterRecord<Sparkles>(registry).Base<platform::Component>();
    platform::json::RegisterRecord<EffectHolder>(registry)
        .Base<platform::Component>()
        .Field("effect", &EffectHolder::effect);

    GameObject* root = GameObject::Create("Chest");
    GameObject* burst = GameObject::Create("Burst", &root->transform());
    burst->AddComponent<Sparkles>();
    // The target is a child inside the tree that gets copied, so the copy has a matching Burst of
    // its own to point at.
    root->AddComponent<EffectHolder>()->effect.SetTarget(burst);

    GameObject* copy = platform::Instantiate(root, nullptr, registry);
    ASSERT_NE(copy, nullptr);
    auto* holder = copy->GetComponent<EffectHolder>();
    ASSERT_NE(holder, nullptr);
    GameObject* copiedBurst = copy->transform().Find("Burst")->gameObject();
    // The field must point at the copy's child and not still at the original burst.
    EXPECT_EQ(holder->effect.SceneObject(), copiedBurst);
    ASSERT_NE(holder->effect.Value(), nullptr);
    // Played through the copied field, so one call must arrive at the copy's component and none at
    // the original's.
    holder->effect->Play({1.0f, 2.0f, 3.0f}, platform::Quaternion::identity());
    ASSERT_EQ(copiedBurst->GetComponent<Sparkles>()->played.size(), 1u);
    EXPECT_EQ(copiedBurst->GetComponent<Sparkles>()->played[0].y, 2.0f);
    EXPECT_TRUE(burst->GetComponent<Sparkles>()->played.empty());
}

TEST_F(EffectField, UnassignedLogsAndGivesNothing) {
    // A second capture, opened inside the test, which is the one read below in place of the
    // fixture's log.
    platform::ScopedLogCapture captured;
    Effect effect;
    EXPECT_FALSE(effect.HasValue());
    EXPECT_EQ(effect.Value(), nullptr);
    // The list is compared whole: HasValue adds no entry and the single read of Value adds exactly
    // one, which names the interface.
    EXPECT_EQ(captured->Messages(platform::LogLevel::Error),
              std::vector<std::string>{"Unassigned variable on InterfaceComponentField: IEffect"});
}

}  // namespace
