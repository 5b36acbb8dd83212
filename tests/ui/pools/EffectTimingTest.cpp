// Effect copies stay out of their pool for the effect's main duration of real time, no longer.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Time.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/pools/Effect.h"
#include "platform/render/RenderTypes.h"

namespace {

using uitest::UiTest;

TEST_F(UiTest, EffectCopiesComeBackAfterTheMainDurationOfRealTime) {
    static bool registered = false;
    if (!registered) {
        platform::RegisterRenderTypes(platform::reflect::TypeRegistry::Default());
        registered = true;
    }
    auto* fx = platform::GameObject::Create("Burst")->AddComponent<platform::ParticleSystem>();
    fx->duration = 0.5f;
    platform::GameObject* host = platform::GameObject::Create("Effect", nullptr, nullptr, false);
    auto* effect = host->AddComponent<vantor::utils::Effect>();
    effect->fx.Reset(fx);
    host->SetActive(true);
    platform::Time::SetTimeScale(0);

    effect->Play({0, 0, 0});
    Step(0.125f, 2);
    effect->Play({1, 0, 0});  // a quarter second later
    EXPECT_EQ(effect->pool()->ActiveCount(), 2);
    Step(0.125f, 1);  // 0.375 s: both still playing
    EXPECT_EQ(effect->pool()->ActiveCount(), 2);
    Step(0.125f, 2);  // 0.625 s: the first is back, the second has played 0.375 s
    EXPECT_EQ(effect->pool()->ActiveCount(), 1);
    Step(0.125f, 2);  // 0.875 s: the second's half second is over too
    EXPECT_EQ(effect->pool()->ActiveCount(), 0);
    EXPECT_EQ(effect->pool()->CurrentCapacity(), 5);  // no copy beyond the five it warmed up
}

}  // namespace
