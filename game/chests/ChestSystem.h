#pragma once
// The chest room after a level: an end-level step (priority 10) that shows ChestsWindow when the
// player holds at least `minKeyAmountToDisplayWindow` keys, and waits until the window has hidden.
// Each visit uses the next preset of `presets`, then `fallbackPreset` for good; `state` counts the
// visits and is saved.
//
// A chest costs one key. Its index is reserved while the grant runs, so a second click opens it
// once; a grant that fails gives the key back and leaves the chest closed. An opened chest keeps
// showing the reward it granted (the fallback when its own was unavailable). With
// `incrementQuestOnAllChestsOpen`, opening the last closed chest of a visit counts one step of the
// quest `openAllChestsQuestsId` with the progress tracker.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assets/links/RewardLink.h"
#include "economy/core/FundsSourceLink.h"
#include "game/shell/IEndLevelHandler.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"

namespace vantor::core {
class IWindowsManager;
}
namespace qorvane::progresstracker {
class IProgressTracker;
}

namespace qorvane::hypercasual::behaviours {

class ChestSystem : public platform::Component, public IEndLevelHandler {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.ChestSystem";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";

    struct ChestReward {
        static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.ChestSystem+ChestReward";
        static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
        std::shared_ptr<vantor::core::RewardLink> reward;
        bool isBest = false;
        static void Describe(platform::json::RecordBuilder<ChestReward>& record);
    };
    struct ChestsPreset {
        static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.ChestSystem+ChestsPreset";
        static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
        std::vector<ChestReward> possibleRewards;
        static void Describe(platform::json::RecordBuilder<ChestsPreset>& record);
    };
    // Saved: the number of visits so far (the index of the next preset).
    struct ChestSystemState {
        static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Behaviours.ChestSystem+ChestSystemState";
        static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
        int currentPreset = 0;
        static void Describe(platform::json::RecordBuilder<ChestSystemState>& record);
    };
    // A chest as the window shows it.
    struct Chest {
        bool opened = false;
        std::shared_ptr<vantor::core::RewardLink> reward;
        int index = 0;
        bool isBest = false;
    };

    std::shared_ptr<qorvane::core::FundsSourceLink> keys;
    std::vector<ChestsPreset> presets;
    ChestsPreset fallbackPreset;
    std::shared_ptr<vantor::core::RewardLink> fallbackReward;
    int minKeyAmountToDisplayWindow = 3;
    int keysForRewardedAd = 3;
    bool incrementQuestOnAllChestsOpen = false;
    std::string openAllChestsQuestsId = "open_all_chests";

    // The windows the room is shown on (the App's when not set).
    vantor::core::IWindowsManager* windowsManager = nullptr;
    // Counts the all-chests quest (the App's tracker when not set; nothing without one).
    std::shared_ptr<progresstracker::IProgressTracker> tracker;

    int Priority() const override { return 10; }
    vantor::core::IPromisePtr<> Handle() override;

    std::shared_ptr<qorvane::core::IFundsSource> Keys() const;
    int KeyBalance() const;
    int ClosedChestsLeft() const;
    std::vector<Chest> GetChests();
    std::shared_ptr<vantor::core::RewardLink> GetReward(int index);
    std::shared_ptr<vantor::core::RewardLink> GetBestReward();
    bool IsRewarded(int chestIndex) const { return rewardedItems.count(chestIndex) > 0; }
    // Rejects "Reward wasn't received" when the ad was not watched to its end.
    vantor::core::IPromisePtr<> EarnKeysForAd();
    // Rejects at once "Already rewarded" (also while that chest's grant runs) or "No keys left".
    vantor::core::IPromisePtr<> OpenChest(int chestIndex, platform::Vector3 chestPosition);

    const std::shared_ptr<ChestSystemState>& State() const { return state; }
    const ChestsPreset& CurrentPreset() const { return currentPreset; }

    static void Describe(platform::json::RecordBuilder<ChestSystem>& record);

private:
    void EnsureState();
    void CountAllChestsQuest();
    static bool SameLink(const std::shared_ptr<vantor::core::RewardLink>& a,
                         const std::shared_ptr<vantor::core::RewardLink>& b);

    std::shared_ptr<ChestSystemState> state;
    ChestsPreset currentPreset;
    std::set<int> rewardedItems;
    std::set<int> opening;
    std::map<int, std::shared_ptr<vantor::core::RewardLink>> granted;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::hypercasual::behaviours
