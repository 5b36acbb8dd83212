/*
 * Picks the scene entry for the game's current level number and asks the game to load it, unless
 * that scene is already active. The handler's own promise resolves on success and on failure
 * alike.
 */
#include "game/shell/SceneSwitcher.h"

#include "assets/values/BigNumberCodec.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ShellLookups.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual {

using vantor::core::Promise;

// List order decides, not the highest `level`. With entries at 1, 5 and 10, level 7 passes over 10
// and takes 5, while level 0 matches none and takes the last, 10. The pointer leads into `scenes`
// and is good only until that list changes.
const SceneSwitcher::ScenePerLevel* SceneSwitcher::SceneFor(int levelNumber) const {
    if (scenes.empty()) return nullptr;
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        if (it->level <= levelNumber) return &*it;
    return &scenes.back();
}

vantor::core::IPromisePtr<> SceneSwitcher::Handle() {
    core::IHyperCasualGame* game = ShellLookups::Game();
    if (!game) return Promise<>::Resolved();
    const ScenePerLevel* entry = SceneFor(game->CurrentLevelNumber());
    if (!entry || !entry->sceneView) return Promise<>::Resolved();
    auto active = game->ActiveSceneLink();
    // Paths are compared, not link objects, so another link to the same scene does not load it
    // again.
    if (active && active->GetPath() == entry->sceneView->GetPath()) return Promise<>::Resolved();
    auto result = Promise<>::Create();
    game->LoadScene(entry->sceneView)
        ->Done([result] { result->Resolve(); })
        .Catch([result](const std::exception_ptr& e) {
            platform::Log::Exception(e);
            result->Resolve();
        });
    return result;
}

void SceneSwitcher::ScenePerLevel::Describe(platform::json::RecordBuilder<SceneSwitcher::ScenePerLevel>& record) {
    record.Field("sceneView", &ScenePerLevel::sceneView).Field("level", &ScenePerLevel::level);
}

void SceneSwitcher::Describe(platform::json::RecordBuilder<SceneSwitcher>& record) {
    record.Base<platform::Component>().Field("scenes", &SceneSwitcher::scenes);
}

}  // namespace qorvane::hypercasual
