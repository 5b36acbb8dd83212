/*
 * Runs the registration of the game's modules in a fixed order: shell, puzzle, windows, chests,
 * boot, examples. All of them get the same registry, so a caller that passes its own gets the
 * whole layer there.
 */
#include "game/boot/GameLayer.h"

#include "game/boot/GameBootTypes.h"
#include "game/chests/ChestTypes.h"
#include "game/examples/ExampleTypes.h"
#include "game/hud/GameWindowTypes.h"
#include "game/puzzle/PuzzleTypes.h"
#include "game/shell/ShellTypes.h"

namespace tessary::core {

void RegisterGameLayer(platform::reflect::TypeRegistry& registry) {
    qorvane::hypercasual::RegisterShellTypes(registry);
    RegisterPuzzleTypes(registry);
    qorvane::hypercasual::ui::RegisterGameWindowTypes(registry);
    qorvane::hypercasual::RegisterChestTypes(registry);
    qorvane::hypercasual::RegisterGameBootTypes(registry);
    qorvane::examples::RegisterExampleTypes(registry);
}

}  // namespace tessary::core
