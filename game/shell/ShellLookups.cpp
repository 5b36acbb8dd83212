/*
 * Answers each request from the installed hook if there is one, otherwise from the App. The hooks
 * share one static struct but are tested one by one, so a test can replace the timer alone. With
 * neither hook nor App, the lookups other than Ads give null.
 */
#include "game/shell/ShellLookups.h"

#include "assets/save/ISaveStorage.h"
#include "assets/views/IViewFactory.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/IHyperCasualGame.h"
#include "kernel/app/App.h"
#include "services/ads/AdsAvailability.h"

namespace qorvane::hypercasual {

namespace {
// A function-local static is built on first use, so lookups do not depend on the order of static
// initialisation.
ShellLookups::Hooks& Current() {
    static ShellLookups::Hooks hooks;
    return hooks;
}
}  // namespace

vantor::core::IViewFactory* ShellLookups::Views() {
    // A hook's answer is final: if it returns null, the App is not asked.
    if (Current().views) return Current().views();
    auto* app = vantor::core::App::Core();
    return app ? app->Views() : nullptr;
}

vantor::core::ITimer* ShellLookups::Timer() {
    if (Current().timer) return Current().timer();
    auto* app = vantor::core::App::Core();
    return app ? app->Timer() : nullptr;
}

core::IHyperCasualGame* ShellLookups::Game() {
    if (Current().game) return Current().game();
    auto* app = vantor::core::App::Core();
    // The shared pointer is dropped here, so the result is good only while something else owns the
    // module.
    return app ? app->GetModule<core::IHyperCasualGame>().get() : nullptr;
}

vantor::core::ISaveStorage* ShellLookups::Storage() {
    if (Current().storage) return Current().storage();
    auto* app = vantor::core::App::Core();
    return app ? app->Storage() : nullptr;
}

std::shared_ptr<core::IAdsWrapper> ShellLookups::Ads() {
    if (Current().ads) return Current().ads();
    return core::AdsAvailability::Wrapper(vantor::core::App::Core());
}

std::shared_ptr<core::IFundsCollector> ShellLookups::Collector() {
    if (Current().collector) return Current().collector();
    auto* app = vantor::core::App::Core();
    return app ? app->GetModule<core::IFundsCollector>() : nullptr;
}

// Replaces the whole set: a hook left empty goes back to the App, even if an earlier Install had
// filled it.
void ShellLookups::Install(Hooks hooks) { Current() = std::move(hooks); }
void ShellLookups::Reset() { Current() = Hooks{}; }

}  // namespace qorvane::hypercasual
