#pragma once
// A complete-level handler (priority 1) that counts the finished level for the progress tracker's
// quest "complete_level", when the player has one. The achievement of the same id is counted by the
// web-service client's level listener (LevelAchievementHandler), so a level counts it once. Without
// a tracker it does nothing; the chain never waits for the backend.
#include <memory>
#include <string_view>

#include "game/shell/ICompleteLevelHandler.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::progresstracker {
class IProgressTracker;
}

namespace qorvane::hypercasual::behaviours {

class ProgressTrackerIncrementer : public platform::Component, public ICompleteLevelHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.ProgressTrackerIncrementer";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    static constexpr std::string_view kCompleteLevel = "complete_level";
    static void Describe(platform::json::RecordBuilder<ProgressTrackerIncrementer>& record);

    // The App's tracker unless a host sets one.
    std::shared_ptr<progresstracker::IProgressTracker> tracker;

    int Priority() const override { return 1; }
    vantor::core::IPromisePtr<> Handle() override;
};

}  // namespace qorvane::hypercasual::behaviours
