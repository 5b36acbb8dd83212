#pragma once
// The loot box: a complete-level step (priority 0) that counts completed levels and, at the count
// a box names, offers it in LootBoxWindow (opened by a rewarded ad). An opened box shows its reward
// in RewardWindow; the step resolves when that window has hidden, or at once when the offer was
// declined. Every box is offered at most once in the life of the save; the step never rejects.
#include <memory>
#include <string_view>
#include <vector>

#include "assets/links/RewardLink.h"
#include "game/shell/ICompleteLevelHandler.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {
class IWindowsManager;
}

namespace qorvane::hypercasual::behaviours {

class LootBoxHandler : public platform::Component, public ICompleteLevelHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.LootBoxHandler";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";

    struct LootBox {
        static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.LootBoxHandler+LootBox";
        static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
        std::shared_ptr<vantor::core::RewardLink> reward;
        int level = 0;
        static void Describe(platform::json::RecordBuilder<LootBox>& record);
    };
    // Saved: the level completions this handler has seen.
    struct LootBoxState {
        static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.LootBoxHandler+LootBoxState";
        static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
        int counter = 0;
        static void Describe(platform::json::RecordBuilder<LootBoxState>& record);
    };

    std::vector<LootBox> lootBoxes;
    // The windows the offer is shown on (the App's when not set).
    vantor::core::IWindowsManager* windowsManager = nullptr;

    int Priority() const override { return 0; }
    // Loads or creates the saved state and registers it for saving (also done by the first Handle).
    void OnAppInitialized();
    vantor::core::IPromisePtr<> Handle() override;
    const std::shared_ptr<LootBoxState>& State() const { return state; }

    static void Describe(platform::json::RecordBuilder<LootBoxHandler>& record);

private:
    std::shared_ptr<LootBoxState> state;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::hypercasual::behaviours
