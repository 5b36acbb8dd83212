/*
 * Hides the frame pieces at start and places them afresh whenever a level is loaded. Awake waits
 * for the modules and then subscribes to the game's load event; HandleLevelLoaded reads the
 * corners from the level. The token guards against a second subscription and lets OnDestroy remove
 * the one made.
 */
#include "game/decor/LevelFill.h"

#include "assets/values/BigNumberCodec.h"
#include "game/puzzle/Level.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ShellLookups.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace tessary::core {

void LevelFill::Awake() {
    for (const auto& side : levelSides)
        if (platform::Transform* t = side.Get()) t->gameObject()->SetActive(false);
    platform::Ref<LevelFill> self(this);
    vantor::core::AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [self] {
        LevelFill* fill = self.Get();
        if (!fill || fill->levelLoadedToken != 0) return;
        fill->game = qorvane::hypercasual::ShellLookups::Game();
        if (!fill->game) return;
        fill->levelLoadedToken = fill->game->OnLevelLoaded().Subscribe([self] {
            if (LevelFill* f = self.Get()) f->HandleLevelLoaded();
        });
    });
}

void LevelFill::HandleLevelLoaded() {
    // A current level of another type gives null here and leaves the sides as they are.
    auto* level = game ? dynamic_cast<Level*>(game->CurrentLevel()) : nullptr;
    if (!level) return;
    const platform::Vector3 minPos = level->minPos;
    const platform::Vector3 maxPos = level->maxPos;
    for (size_t i = 0; i < levelSides.size(); ++i) {
        platform::Transform* side = levelSides[i].Get();
        // An empty entry still uses up its index: with entry 1 empty, entries 2 and 3 still go to
        // maxPos.
        if (!side) continue;
        side->gameObject()->SetActive(true);
        // The index alone picks the corner: 0 and 1 take minPos, 2 and 3 take maxPos.
        if (i < 2)
            side->SetPosition(minPos);
        else if (i < 4)
            side->SetPosition(maxPos);
    }
}

void LevelFill::OnDestroy() {
    if (game && levelLoadedToken != 0) game->OnLevelLoaded().Unsubscribe(levelLoadedToken);
    levelLoadedToken = 0;
}

void LevelFill::Describe(platform::json::RecordBuilder<LevelFill>& record) {
    record.Base<platform::Component>().Field("levelSides", &LevelFill::levelSides);
}

}  // namespace tessary::core
