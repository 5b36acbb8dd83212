#pragma once
// The leaderboard window: one tab per board, a switch between the global list and the list of
// social friends, the player's own row pinned apart and the rows in a virtualised list.
//
// Only the selected board's answer fills the list: after a mode switch every board fetches its rows
// anew, but the answers of the other boards (and answers to requests made before the latest
// display) leave the list alone.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/backend/leaderboards/ICloudLeaderboards.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"
#include "ui/lists/ElementFor.h"
#include "ui/lists/ITab.h"
#include "ui/windows/WindowWithArgs.h"

namespace platform::ui {
class Button;
}
namespace vantor::utils::ui {
class InfiniteElementSet;
class Toolbar;
}  // namespace vantor::utils::ui

namespace qorvane::utils::ui {

class DownloadabeRawImage;

using LeaderboardList = std::vector<std::shared_ptr<qorvane::core::ILeaderboard>>;

// One row: the player's name, rank, score and, when the template has them, avatar and value icon.
class LeaderboardEntryView : public vantor::utils::ui::ElementFor<qorvane::core::LeaderboardPlayerEntry*> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.LeaderboardEntryView";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static void Describe(platform::json::RecordBuilder<LeaderboardEntryView>& record);

    void OnClicked() override {}
    void OnSetUp(qorvane::core::LeaderboardPlayerEntry* const& entry) override;

    vantor::core::GenericText displayName;
    vantor::core::GenericText position;
    vantor::core::GenericText score;
    platform::Ref<DownloadabeRawImage> avatar;
    vantor::core::GenericImage valueIcon;
};

// A board's title as a list element.
class LeaderboardButton : public vantor::utils::ui::ElementFor<std::shared_ptr<qorvane::core::ILeaderboard>> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.LeaderboardButton";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static void Describe(platform::json::RecordBuilder<LeaderboardButton>& record);

    void OnClicked() override {}
    void OnSetUp(const std::shared_ptr<qorvane::core::ILeaderboard>& board) override;

    vantor::core::GenericText nameText;
};

class LeaderboardWindow : public vantor::core::WindowWithArgs<LeaderboardList> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.LeaderboardWindow";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = LeaderboardWindow;
    static void Describe(platform::json::RecordBuilder<LeaderboardWindow>& record);

    // One tab: the board and its localized title.
    class LeaderboardTab : public vantor::utils::ui::ITab {
    public:
        explicit LeaderboardTab(std::shared_ptr<qorvane::core::ILeaderboard> board) : leaderboard(std::move(board)) {}
        std::string Name() const override;
        std::shared_ptr<vantor::core::SpriteLink> Icon() const override { return nullptr; }
        const std::shared_ptr<qorvane::core::ILeaderboard> leaderboard;
    };

    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    void Update() override;

    using WindowWithArgs::OnStartShowing;
    void OnStartShowing(const LeaderboardList& boards) override;
    void OnStartHiding() override;

    void SetLeaderboardTypeAsFriendsOnly(bool friendsOnly);
    void UpdateLeaderboards();
    void FetchEntries(const std::shared_ptr<qorvane::core::ILeaderboard>& board, bool friendsOnly);
    void DisplayLeaderboard(const std::shared_ptr<qorvane::core::ILeaderboard>& board);
    std::shared_ptr<qorvane::core::ILeaderboard> GetSelectedLeaderboard() const;
    bool IsCurrentlyFriendsOnly() const { return isCurrentlyFriendsOnly; }
    const std::vector<std::shared_ptr<LeaderboardTab>>& Tabs() const { return leaderboards; }

    platform::Ref<vantor::utils::ui::InfiniteElementSet> elements;
    platform::Ref<LeaderboardEntryView> playerEntry;
    platform::Ref<vantor::utils::ui::Toolbar> toolbar;
    platform::Ref<platform::GameObject> loadingPanel;
    platform::Ref<platform::ui::Button> globalLeaderboardsButton;
    platform::Ref<platform::ui::Button> friendsOnlyLeaderboardButton;

private:
    void ShowRows(const std::vector<qorvane::core::LeaderboardPlayerEntry*>& rows);
    void ShowPlayerEntry(qorvane::core::LeaderboardPlayerEntry* entry);
    void OnPlayerEntryUpdated();
    void StopListening();

    std::vector<std::shared_ptr<LeaderboardTab>> leaderboards;
    bool isCurrentlyFriendsOnly = false;
    bool hasRows = false;
    // Raised by every display and list fetch: an answer to an older request leaves the list alone.
    unsigned listRequest = 0;
    unsigned playerRequest = 0;
    std::vector<std::pair<std::weak_ptr<qorvane::core::ILeaderboard>, platform::SubscriptionToken>> entryTokens;
    platform::SubscriptionToken toolbarToken = 0;
    bool toolbarListened = false;
};

}  // namespace qorvane::utils::ui
