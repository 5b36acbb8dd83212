// The registered names of the timer and the routine manager are seen by every translation unit that
// sees their classes, and an interface without a name of its own has none (it is not named after
// the module contract it derives from).
#include <gtest/gtest.h>

#include "kernel/modules/IModule.h"
#include "kernel/app/AppTypes.h"
#include "kernel/modules/KernelTypes.h"
#include "kernel/timer/CoroutineManager.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

using platform::reflect::Named;
using platform::reflect::TypeNameOf;

struct UnnamedService : public virtual vantor::core::IModule {};
static_assert(!Named<UnnamedService>, "an interface that declares no name must have none");

TEST(TimerNames, EveryTranslationUnitSeesTheRegisteredNames) {
    EXPECT_EQ(TypeNameOf<vantor::core::ITimer>, "Vantor.Core.ITimer");
    EXPECT_EQ(TypeNameOf<vantor::core::CoroutineTimer>, "Vantor.Core.CoroutineTimer");
    EXPECT_EQ(TypeNameOf<vantor::core::ICoroutineManager>, "Vantor.Core.ICoroutineManager");
    EXPECT_EQ(TypeNameOf<vantor::core::CoroutineManager>, "Vantor.Core.CoroutineManager");
    EXPECT_EQ(TypeNameOf<vantor::core::IModule>, "Vantor.Core.IModule");
}

TEST(TimerNames, ATimerRegisteredHereIsTheOneTheKernelRegisters) {
    platform::reflect::TypeRegistry registry;
    vantor::core::RegisterKernelTypes(registry);
    registry.Register<vantor::core::ITimer>().Interface<vantor::core::IModule>();
    EXPECT_NO_THROW(vantor::core::RegisterAppTypes(registry));
    const platform::reflect::TypeInfo* timer = registry.Find("Vantor.Core.ITimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer, registry.Find<vantor::core::ITimer>());
    EXPECT_TRUE(registry.Get<vantor::core::CoroutineTimer>().IsAssignableTo(*timer));
}

}  // namespace
