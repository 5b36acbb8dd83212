#pragma once
// How the economy's data assets reach the running App: its ready modules (ads, the store), its
// current Unix second and its clock tick. By default every lookup goes to App::Core() and the
// App's clock; tests install their own hooks and put them back with Reset().
#include <cstdint>
#include <functional>

#include "kernel/app/IApp.h"
#include "platform/base/Event.h"

namespace qorvane::core {

class EconomyLookups {
public:
    struct Hooks {
        std::function<vantor::core::IApp*()> app;
        std::function<int64_t()> now;
        std::function<platform::SubscriptionToken(std::function<void(int64_t)>)> addOnClockTick;
        std::function<bool(platform::SubscriptionToken)> removeOnClockTick;
    };

    // The App whose ready modules the economy asks for (null without one).
    static vantor::core::IApp* App();
    // The ready module implementing T, or null (also without an App).
    template <typename T>
    static std::shared_ptr<T> Module() {
        vantor::core::IApp* app = App();
        return app ? app->GetModule<T>() : nullptr;
    }
    static int64_t Now();
    static platform::SubscriptionToken AddOnClockTick(std::function<void(int64_t)> handler);
    static bool RemoveOnClockTick(platform::SubscriptionToken token);

    // Replaces the hooks that are set in `hooks` (the others keep their App lookups).
    static void Install(Hooks hooks);
    static void Reset();
};

}  // namespace qorvane::core
