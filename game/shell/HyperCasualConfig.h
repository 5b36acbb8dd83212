/*
 * Gives HyperCasualGame its level list, default scene, start-up switches and the events it invokes
 * as a level moves on.
 */
#pragma once
// The game-shell module's config: the scene and level templates and the start-up flags.
#include <memory>
#include <string_view>
#include <vector>

#include "assets/links/EngineComponentLink.h"
#include "assets/links/ViewLink.h"
#include "kernel/signals/GlobalEventLink.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual {

class HyperCasualConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.HyperCasualConfig";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<HyperCasualConfig>& record);

    std::shared_ptr<vantor::core::ViewLink> defaultScene;
    // Has an effect only with loadSceneOnInit, since the start-up level load follows the scene
    // load.
    bool loadLevelOnInit = true;
    bool loadSceneOnInit = true;
    // When off, LoadCurrentLevel stops after the load and BeginLevel has to be called separately.
    bool autoBeginLevelAfterLoad = true;
    bool resetProgress = false;
    // Order matters: until all are completed, the count of completed levels is the index of the
    // next one. Entries that cannot be loaded are left out at init, which shifts the later ones
    // down.
    std::vector<std::shared_ptr<vantor::core::EngineComponentLink>> levels;
    // The three events may be null or empty; the game then skips them.
    std::shared_ptr<vantor::core::GlobalEventLink> beginLevelEvent;
    std::shared_ptr<vantor::core::GlobalEventLink> completeLevelEvent;
    std::shared_ptr<vantor::core::GlobalEventLink> proceedToNextLevelEvent;
};

}  // namespace qorvane::hypercasual
