#include "game/shell/ShellLookups.h"

#include "assets/views/IViewFactory.h"
#include "game/shell/IHyperCasualGame.h"
#include "kernel/app/App.h"

namespace qorvane::hypercasual {

namespace {
ShellLookups::Hooks& Current() {
    static ShellLookups::Hooks hooks;
    return hooks;
}
}  // namespace

vantor::core::IViewFactory* ShellLookups::Views() {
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
    return app ? app->GetModule<core::IHyperCasualGame>().get() : nullptr;
}

void ShellLookups::Install(Hooks hooks) { Current() = std::move(hooks); }
void ShellLookups::Reset() { Current() = Hooks{}; }

}  // namespace qorvane::hypercasual
