/*
 * Resolves the skin unlocker through one replaceable set of hooks shared by the whole process,
 * with the App's module as the fallback.
 */
#include "game/decor/DecorLookups.h"

#include "kernel/app/App.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"

namespace tessary::core {

namespace {
DecorLookups::Hooks& Current() {
    static DecorLookups::Hooks hooks;
    return hooks;
}
}  // namespace

std::shared_ptr<qorvane::core::IProgressiveSkinUnlocker> DecorLookups::Unlocker() {
    // An installed hook has the final word, even when it returns null; the App is asked only when
    // no hook is set.
    if (Current().unlocker) return Current().unlocker();
    auto* app = vantor::core::App::Core();
    return app ? app->GetModule<qorvane::core::IProgressiveSkinUnlocker>() : nullptr;
}

void DecorLookups::Install(Hooks hooks) { Current() = std::move(hooks); }
void DecorLookups::Reset() { Current() = Hooks{}; }

}  // namespace tessary::core
