#pragma once
// The shipped level transition: behind the windows manager's covering transition it disposes the
// previous level, waits a frame and loads the next level's template. The cover lifts once the
// template has loaded or failed to; the busy flag is cleared then too. It loads templates through
// the asset system, so a level the read catalog has no entry for cannot be loaded. Once the previous
// level is disposed, the template this transition loaded for it is given back (Release) unless the
// next level is the same one, so the templates of levels played earlier are not all kept.
#include <memory>
#include <string_view>

#include "game/shell/ILevelTransition.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual::behaviours {

class FadeLevelTransition : public platform::Component, public ILevelTransition {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.FadeLevelTransition";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<FadeLevelTransition>& record);

    bool isInTransition = false;

    ~FadeLevelTransition() override;
    bool IsInTransition() const override;
    vantor::core::IPromisePtr<views::ILevelContext*> DoLevelTransition(
        views::ILevelContext* previousLevel,
        const std::shared_ptr<vantor::core::EngineComponentLink>& newLevel) override;
    bool CanLoad(const vantor::core::EngineComponentLink& level) const override;

private:
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // The link of the last template loaded here (the level being played).
    std::shared_ptr<vantor::core::EngineComponentLink> loadedLevel;
};

}  // namespace qorvane::hypercasual::behaviours
