/*
 * Sends each lookup to its installed hook, or to vantor::core::App when that hook is empty,
 * deciding anew at each call. The hooks live in one static object, which Install fills and Reset
 * empties.
 */
#include "economy/core/EconomyLookups.h"

#include "kernel/app/App.h"

namespace qorvane::core {

namespace {
EconomyLookups::Hooks& Installed() {
    static EconomyLookups::Hooks hooks;
    return hooks;
}
}  // namespace

vantor::core::IApp* EconomyLookups::App() {
    if (Installed().app) return Installed().app();
    return vantor::core::App::Core();
}

int64_t EconomyLookups::Now() {
    if (Installed().now) return Installed().now();
    return vantor::core::App::Now();
}

platform::SubscriptionToken EconomyLookups::AddOnClockTick(std::function<void(int64_t)> handler) {
    if (Installed().addOnClockTick) return Installed().addOnClockTick(std::move(handler));
    return vantor::core::App::AddOnClockTick(std::move(handler));
}

// The token goes to whichever hook is installed now, so remove a handler before swapping the hooks
// it was added through.
bool EconomyLookups::RemoveOnClockTick(platform::SubscriptionToken token) {
    if (Installed().removeOnClockTick) return Installed().removeOnClockTick(token);
    return vantor::core::App::RemoveOnClockTick(token);
}

void EconomyLookups::Install(Hooks hooks) {
    Hooks& h = Installed();
    // An empty function is skipped, so installing only `now` keeps an `app` hook set earlier.
    if (hooks.app) h.app = std::move(hooks.app);
    if (hooks.now) h.now = std::move(hooks.now);
    if (hooks.addOnClockTick) h.addOnClockTick = std::move(hooks.addOnClockTick);
    if (hooks.removeOnClockTick) h.removeOnClockTick = std::move(hooks.removeOnClockTick);
}

void EconomyLookups::Reset() { Installed() = Hooks{}; }

}  // namespace qorvane::core
