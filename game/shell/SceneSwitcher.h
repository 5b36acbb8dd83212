#pragma once
// Begin handler: loads the environment scene that the current level number calls for. Entries are
// read from the last to the first; the first whose `level` is at most the level number wins, and
// the last entry when none does. A scene that fails to load is logged and the chain goes on; an
// empty list does nothing.
#include <memory>
#include <string_view>
#include <vector>

#include "assets/links/ViewLink.h"
#include "game/shell/IBeginLevelHandler.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual {

class SceneSwitcher : public platform::Component, public IBeginLevelHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.SceneSwitcher";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SceneSwitcher>& record);

    struct ScenePerLevel {
        static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.SceneSwitcher+ScenePerLevel";
        static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
        // Its saved fields, for the type registry.
        static void Describe(platform::json::RecordBuilder<ScenePerLevel>& record);
        std::shared_ptr<vantor::core::ViewLink> sceneView;
        int level = 0;
    };

    std::vector<ScenePerLevel> scenes;

    int Priority() const override { return 5; }
    vantor::core::IPromisePtr<> Handle() override;

    // The entry for a level number; null for an empty list.
    const ScenePerLevel* SceneFor(int levelNumber) const;
};

}  // namespace qorvane::hypercasual
