#pragma once
// The toolkit's small loop handlers.
//   FundsCollectorHook (begin, 1): starts the funds collector when there is one.
//   LevelCompletedDelay (complete, 1): waits `delaySeconds` of unscaled time.
//   ProgressiveSkinIncrementer (complete, 1): one step of the progressive skin unlocker when there
//     is one; without it an error is logged and the chain goes on.
//   WaitForFundsEmitters (end, the largest int): waits until the coin flights active when it
//     starts have landed.
//   InterstitialAfterLevel (end, 1000): shows an interstitial when an ads wrapper exists.
#include <climits>
#include <string_view>

#include "game/shell/IBeginLevelHandler.h"
#include "game/shell/ICompleteLevelHandler.h"
#include "game/shell/IEndLevelHandler.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual::behaviours {

class FundsCollectorHook : public platform::Component, public IBeginLevelHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.FundsCollectorHook";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsCollectorHook>& record);
    int Priority() const override { return 1; }
    vantor::core::IPromisePtr<> Handle() override;
};

class LevelCompletedDelay : public platform::Component, public ICompleteLevelHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.LevelCompletedDelay";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LevelCompletedDelay>& record);
    float delaySeconds = 0.5f;
    int Priority() const override { return 1; }
    vantor::core::IPromisePtr<> Handle() override;
};

class ProgressiveSkinIncrementer : public platform::Component, public ICompleteLevelHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.ProgressiveSkinIncrementer";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ProgressiveSkinIncrementer>& record);
    int Priority() const override { return 1; }
    vantor::core::IPromisePtr<> Handle() override;
};

class WaitForFundsEmitters : public platform::Component, public IEndLevelHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.WaitForFundsEmitters";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<WaitForFundsEmitters>& record);
    int Priority() const override { return INT_MAX; }
    vantor::core::IPromisePtr<> Handle() override;
};

class InterstitialAfterLevel : public platform::Component, public IEndLevelHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.InterstitialAfterLevel";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<InterstitialAfterLevel>& record);
    int Priority() const override { return 1000; }
    vantor::core::IPromisePtr<> Handle() override;
};

}  // namespace qorvane::hypercasual::behaviours
