/*
 * Shows one of several leaderboards at a time, with the player's own row kept apart from the list.
 * Showing the window turns the boards into toolbar tabs, and a tab change runs DisplayLeaderboard,
 * which uses the rows the board holds or fetches them. Answers arrive later, so two counters, one
 * for the list and one for the player's row, number the requests, and an answer is used only if
 * its number and board are still current. Switching between global and friends fetches the boards
 * again in the new mode.
 */
#include "services/backend/ui/LeaderboardWindow.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Button.h"
#include "services/backend/social/IFacebookCloudAuthentication.h"
#include "services/backend/ui/AccountUi.h"
#include "ui/lists/InfiniteElementSet.h"
#include "ui/lists/Toolbar.h"
#include "ui/toolkit/DownloadabeRawImage.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

using qorvane::core::ILeaderboard;
using qorvane::core::LeaderboardPlayerEntry;

// ---- the row and the board button ----

void LeaderboardEntryView::OnSetUp(LeaderboardPlayerEntry* const& entry) {
    if (!entry) return;
    AccountUi::ShowName(displayName, entry->DisplayName);
    position.SetText(std::to_string(entry->Position));
    score.SetText(entry->Score.ToString());
    if (DownloadabeRawImage* picture = avatar.Get()) picture->SetUp(entry->Avatar);
    if (valueIcon.HasValue() && entry->ValueIcon)
        if (vantor::core::IImage* icon = valueIcon.Value()) icon->SetSprite(entry->ValueIcon);
}

void LeaderboardEntryView::Describe(platform::json::RecordBuilder<LeaderboardEntryView>& record) {
    record.Base<vantor::utils::ui::Element>()
        .Field("displayName", &LeaderboardEntryView::displayName)
        .Field("position", &LeaderboardEntryView::position)
        .Field("score", &LeaderboardEntryView::score)
        .Field("avatar", &LeaderboardEntryView::avatar)
        .Field("valueIcon", &LeaderboardEntryView::valueIcon);
}

void LeaderboardButton::OnSetUp(const std::shared_ptr<ILeaderboard>& board) {
    if (board) nameText.SetText(AccountUi::Text(board->GetTitle()));
}

void LeaderboardButton::Describe(platform::json::RecordBuilder<LeaderboardButton>& record) {
    record.Base<vantor::utils::ui::Element>().Field("nameText", &LeaderboardButton::nameText);
}

// ---- the window ----

std::string LeaderboardWindow::LeaderboardTab::Name() const {
    return leaderboard ? AccountUi::Text(leaderboard->GetTitle()) : std::string();
}

void LeaderboardWindow::OnStartShowing(const LeaderboardList& boards) {
    WindowWithArgs::OnStartShowing(boards);
    // A second show without a hide between would otherwise subscribe twice to the same boards.
    StopListening();
    leaderboards.clear();
    platform::Ref<LeaderboardWindow> self(this);
    for (const auto& board : boards) {
        // Null boards are left out of both the tabs and `leaderboards`, so one index serves for
        // both. Given A, null and B, tab 0 is A and tab 1 is B.
        if (!board) continue;
        leaderboards.push_back(std::make_shared<LeaderboardTab>(board));
        entryTokens.emplace_back(board, board->OnPlayerEntryUpdated().Subscribe([self] {
            if (LeaderboardWindow* w = self.Get()) w->OnPlayerEntryUpdated();
        }));
    }
    if (leaderboards.empty()) {
        // Nothing to show: an empty list without the pinned row or the loading look.
        ++listRequest;
        ++playerRequest;
        if (auto* list = elements.Get()) list->Clear();
        hasRows = false;
        if (auto* entry = playerEntry.Get()) entry->gameObject()->SetActive(false);
        if (auto* loading = loadingPanel.Get()) loading->SetActive(false);
    }
    if (auto* bar = toolbar.Get()) {
        std::vector<std::shared_ptr<vantor::utils::ui::ITab>> tabs(leaderboards.begin(), leaderboards.end());
        // The listener of an earlier show goes first, so setting the tabs up displays nothing yet.
        if (toolbarListened) bar->SelectedTab().RemoveOnValueChanged(toolbarToken);
        bar->SetUp(tabs, 0);
        toolbarToken = bar->SelectedTab().AddOnValueChanged([self](int) {
            if (LeaderboardWindow* w = self.Get()) w->DisplayLeaderboard(w->GetSelectedLeaderboard());
        });
        toolbarListened = true;
        // Selected after subscribing, so the first display comes through the listener; only the
        // branch without a toolbar calls DisplayLeaderboard itself.
        bar->SetSelected(0);
    } else {
        DisplayLeaderboard(GetSelectedLeaderboard());
    }
    // The clicks are subscribed to at each show, so earlier handlers must go or one click would
    // switch the mode several times. Clear is not limited to this window's handlers.
    for (auto* button : {globalLeaderboardsButton.Get(), friendsOnlyLeaderboardButton.Get()})
        if (button) button->onClick.Clear();
    if (auto* global = globalLeaderboardsButton.Get())
        global->onClick.Subscribe([self] {
            if (LeaderboardWindow* w = self.Get()) w->SetLeaderboardTypeAsFriendsOnly(false);
        });
    if (auto* friends = friendsOnlyLeaderboardButton.Get())
        friends->onClick.Subscribe([self] {
            if (LeaderboardWindow* w = self.Get()) w->SetLeaderboardTypeAsFriendsOnly(true);
        });
}

void LeaderboardWindow::OnStartHiding() {
    WindowWithArgs::OnStartHiding();
    StopListening();
}

void LeaderboardWindow::StopListening() {
    // The boards are held weakly beside their tokens, so one that is already gone needs no
    // unsubscribing. The toolbar's listener is not dropped here; the next show replaces it.
    for (auto& [board, token] : entryTokens)
        if (auto held = board.lock()) held->OnPlayerEntryUpdated().Unsubscribe(token);
    entryTokens.clear();
}

std::shared_ptr<ILeaderboard> LeaderboardWindow::GetSelectedLeaderboard() const {
    int index = 0;
    if (auto* bar = toolbar.Get()) index = bar->SelectedTab().Value();
    // Without a toolbar the index stays 0, the first board. An empty list or an index out of range
    // gives null, which callers must expect.
    if (index < 0 || index >= static_cast<int>(leaderboards.size())) return nullptr;
    return leaderboards[static_cast<size_t>(index)]->leaderboard;
}

void LeaderboardWindow::DisplayLeaderboard(const std::shared_ptr<ILeaderboard>& board) {
    // Voids a list fetch still running for the board shown before. If that fetch was number 3,
    // this makes the counter 4 and a new fetch makes it 5, so the late answer no longer matches.
    ++listRequest;
    if (auto* list = elements.Get()) list->Clear();
    hasRows = false;
    if (!board) return;
    // Raised even when the entry is at hand, so a late answer for the previous tab cannot replace
    // the row shown now.
    const unsigned request = ++playerRequest;
    if (LeaderboardPlayerEntry* own = board->GetPlayerEntry()) {
        ShowPlayerEntry(own);
    } else {
        if (auto* entry = playerEntry.Get()) entry->gameObject()->SetActive(false);
        platform::Ref<LeaderboardWindow> self(this);
        std::weak_ptr<ILeaderboard> weak = board;
        board->FetchPlayerEntry()
            ->Done([self, request, weak](LeaderboardPlayerEntry* const& entry) {
                LeaderboardWindow* w = self.Get();
                if (!w || request != w->playerRequest || weak.lock() != w->GetSelectedLeaderboard()) return;
                w->ShowPlayerEntry(entry);
            })
            .Catch([](const std::exception_ptr&) {});
    }
    const auto rows = board->GetPlayers();
    // The rows the board holds are shown only if there are some and the board reports them in
    // sync; otherwise they are fetched in the current mode.
    if (rows.empty() || !board->EntriesInSync()) {
        FetchEntries(board, isCurrentlyFriendsOnly);
        return;
    }
    // A fetch left running by another tab has lost its number and will not take the panel down, so
    // it is hidden here.
    if (auto* loading = loadingPanel.Get()) loading->SetActive(false);
    ShowRows(rows);
}

void LeaderboardWindow::FetchEntries(const std::shared_ptr<ILeaderboard>& board, bool friendsOnly) {
    if (!board) return;
    const unsigned request = ++listRequest;
    if (auto* list = elements.Get()) list->Clear();
    hasRows = false;
    if (auto* loading = loadingPanel.Get()) loading->SetActive(true);
    platform::Ref<LeaderboardWindow> self(this);
    // Held weakly, so a waiting callback does not keep the board alive; the answer is also
    // compared with the board selected when it arrives.
    std::weak_ptr<ILeaderboard> weak = board;
    board->FetchEntries(friendsOnly)
        ->Done([self, request, weak](const std::vector<LeaderboardPlayerEntry*>& rows) {
            LeaderboardWindow* w = self.Get();
            if (!w || request != w->listRequest || weak.lock() != w->GetSelectedLeaderboard()) return;
            if (auto* loading = w->loadingPanel.Get()) loading->SetActive(false);
            w->ShowRows(rows);
        })
        .Catch([](const std::exception_ptr&) {});
}

void LeaderboardWindow::ShowRows(const std::vector<LeaderboardPlayerEntry*>& rows) {
    auto* list = elements.Get();
    if (!list) return;
    list->SetUp<LeaderboardEntryView, LeaderboardPlayerEntry*>(rows);
    // Says that the list has been set up, not that it has rows: an empty answer sets it too. The
    // update that follows fills the list now instead of at the next Update.
    hasRows = true;
    list->UpdateElements<LeaderboardEntryView, LeaderboardPlayerEntry*>();
}

void LeaderboardWindow::ShowPlayerEntry(LeaderboardPlayerEntry* entry) {
    auto* view = playerEntry.Get();
    if (!view) return;
    view->gameObject()->SetActive(entry != nullptr);
    if (entry) view->SetUp(entry);
}

// Each board's update event ends here, but the entry is read from the selected board, so news from
// another tab never puts that tab's entry in the row.
void LeaderboardWindow::OnPlayerEntryUpdated() {
    auto board = GetSelectedLeaderboard();
    if (!board) return;
    ShowPlayerEntry(board->GetPlayerEntry());
}

void LeaderboardWindow::SetLeaderboardTypeAsFriendsOnly(bool friendsOnly) {
    isCurrentlyFriendsOnly = friendsOnly;
    if (friendsOnly) {
        auto facebook = AccountUi::Module<qorvane::core::IFacebookCloudAuthentication>();
        // Friends mode needs a linked account when the link module exists: the account is linked
        // first, and the boards are refreshed only once that succeeds. Without the module the
        // refresh goes ahead directly.
        if (facebook && !facebook->IsLinked()) {
            platform::Ref<LeaderboardWindow> self(this);
            facebook->LinkAccount()
                ->Done([self](const std::shared_ptr<qorvane::core::FacebookProfile>&) {
                    if (LeaderboardWindow* w = self.Get()) w->UpdateLeaderboards();
                })
                .Catch([](const std::exception_ptr& e) { platform::Log::Exception(e); });
            return;
        }
    }
    UpdateLeaderboards();
}

void LeaderboardWindow::UpdateLeaderboards() {
    // Each button is visible only while the other mode is in use, so the player is offered just
    // the switch that changes something.
    if (auto* global = globalLeaderboardsButton.Get()) global->gameObject()->SetActive(isCurrentlyFriendsOnly);
    if (auto* friends = friendsOnlyLeaderboardButton.Get()) friends->gameObject()->SetActive(!isCurrentlyFriendsOnly);
    const auto selected = GetSelectedLeaderboard();
    for (const auto& tab : leaderboards) {
        if (tab->leaderboard == selected) continue;
        // The other boards refresh in the new mode; their answers do not touch the list.
        tab->leaderboard->FetchEntries(isCurrentlyFriendsOnly)->Catch([](const std::exception_ptr&) {});
    }
    // The selected board goes through the window's own FetchEntries, which clears the list, shows
    // the loading panel and numbers the request.
    if (selected) FetchEntries(selected, isCurrentlyFriendsOnly);
}

void LeaderboardWindow::Update() {
    // Clearing the list also resets this flag, which keeps the typed update away from a list that
    // has not been set up again.
    if (!hasRows) return;
    if (auto* list = elements.Get()) list->UpdateElements<LeaderboardEntryView, LeaderboardPlayerEntry*>();
}

void LeaderboardWindow::Describe(platform::json::RecordBuilder<LeaderboardWindow>& record) {
    // Only the references to scene objects are registered; the boards, tokens, counters and the
    // friends flag are run-time state.
    record.Base<vantor::core::Window>()
        .Field("elements", &LeaderboardWindow::elements)
        .Field("playerEntry", &LeaderboardWindow::playerEntry)
        .Field("toolbar", &LeaderboardWindow::toolbar)
        .Field("loadingPanel", &LeaderboardWindow::loadingPanel)
        .Field("globalLeaderboardsButton", &LeaderboardWindow::globalLeaderboardsButton)
        .Field("friendsOnlyLeaderboardButton", &LeaderboardWindow::friendsOnlyLeaderboardButton);
}

}  // namespace qorvane::utils::ui
