#pragma once
// The decor around the grid: pieces hidden until a level is loaded, then shown and placed on the
// loaded grid's corners (sides 0 and 1 on its first tile centre, sides 2 and 3 on its last); the
// pieces' own orientation and shape make the frame.
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {
class IHyperCasualGame;
}

namespace tessary::core {

class LevelFill : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Tessary.Core.LevelFill";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LevelFill>& record);

    // At least four pieces; sides beyond the fourth are shown but not placed.
    std::vector<platform::Ref<platform::Transform>> levelSides;
    qorvane::core::IHyperCasualGame* game = nullptr;

    void HandleLevelLoaded();

    void Awake() override;
    void OnDestroy() override;

protected:
    bool ReceivesFrameCalls() const override { return false; }

private:
    platform::SubscriptionToken levelLoadedToken = 0;
};

}  // namespace tessary::core
