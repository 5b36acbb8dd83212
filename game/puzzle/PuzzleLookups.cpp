/*
 * Hands out the skin manager from an installed hook or else from the App, with one shared set of
 * hooks behind all calls.
 */
#include "game/puzzle/PuzzleLookups.h"

#include "kernel/app/App.h"
#include "meta/skins/ISkinManager.h"

namespace tessary::core {

namespace {
PuzzleLookups::Hooks& Current() {
    static PuzzleLookups::Hooks hooks;
    return hooks;
}
}  // namespace

std::shared_ptr<qorvane::core::ISkinManager> PuzzleLookups::Skins() {
    // An installed hook has the last word: its null result does not fall back to the App.
    if (Current().skins) return Current().skins();
    auto* app = vantor::core::App::Core();
    return app ? app->GetModule<qorvane::core::ISkinManager>() : nullptr;
}

void PuzzleLookups::Install(Hooks hooks) { Current() = std::move(hooks); }
void PuzzleLookups::Reset() { Current() = Hooks{}; }

}  // namespace tessary::core
