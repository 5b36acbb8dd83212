/*
 * Runs the chest room from its chest system: showing the window requests the best prize's icon and
 * calls UpdateChests, which refills the chest views and then the buttons. A click passes from a
 * view to OnChestClick, through the opening animation to OpenChest on the system, and back to
 * UpdateChests whether the grant succeeds or fails. Earning keys ends in the same refresh. Keys
 * and chests are read from the system each time, and callbacks hold Refs because window or view
 * may be gone when they run.
 */
#include "game/chests/ChestsWindow.h"

#include "economy/core/IFundsSource.h"
#include "game/chests/ChestView.h"
#include "assets/localization/ILocalizationManager.h"
#include "assets/sound/ISoundManager.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "platform/ui/RectTransform.h"
#include "ui/animations/BounceAnimation.h"
#include "ui/pools/AppLookups.h"
#include "ui/windows/WindowsManager.h"

namespace qorvane::hypercasual::ui {

namespace {
// Falls back to the key itself when there is no localization manager, so a label is still filled.
std::string Localized(std::string_view key) {
    auto localization = vantor::core::AppLookups::Localization();
    return localization ? localization->GetText(key) : std::string(key);
}
}  // namespace

void ChestsWindow::Init(vantor::core::WindowsManager* manager) {
    WindowWithArgs::Init(manager);
    platform::Ref<ChestsWindow> self(this);
    earnKeysButton.AddListener([self] {
        if (ChestsWindow* window = self.Get()) window->OnEarnButtonClick();
    });
    for (auto& ref : chests) {
        ChestView* view = ref.Get();
        if (!view) continue;
        view->OnClick.Subscribe([self](vantor::utils::ui::ElementFor<behaviours::ChestSystem::Chest>& element) {
            ChestsWindow* window = self.Get();
            // The event hands over the base element type, so the cast recovers the ChestView that
            // OnChestClick needs; any other element is ignored.
            if (auto* chest = dynamic_cast<ChestView*>(&element); window && chest) window->OnChestClick(*chest);
        });
    }
}

// The base call comes first because System() reads the window's Arguments. With an empty chest
// system reference the window shows without being filled.
void ChestsWindow::OnStartShowing(const platform::Ref<behaviours::ChestSystem>& chestSystem) {
    WindowWithArgs::OnStartShowing(chestSystem);
    behaviours::ChestSystem* system = System();
    if (!system) return;
    auto best = system->GetBestReward();
    if (best && best->HasValue() && bestRewardIcon.HasValue()) {
        platform::Ref<ChestsWindow> self(this);
        best->Load()->Done([self](const std::shared_ptr<vantor::core::IReward>& reward) {
            ChestsWindow* window = self.Get();
            if (!window || !reward) return;
            if (auto* image = window->bestRewardIcon.Value()) image->SetSprite(reward->Icon());
        });
    }
    UpdateChests();
}

void ChestsWindow::UpdateChests() {
    behaviours::ChestSystem* system = System();
    if (!system) return;
    const auto tuples = system->GetChests();
    // Chests and views are paired by position up to the shorter list: with 9 chests and 6 views
    // the first 6 are set up, and with more views than chests the surplus views are left as they
    // are.
    for (size_t k = 0; k < tuples.size() && k < chests.size(); ++k)
        if (ChestView* view = chests[k].Get()) view->SetUp(tuples[k]);
    UpdateButtons();
}

// Derives the buttons from the key count and whether a closed chest is left. With 2 keys and 3
// closed chests both the earn and the close button are hidden; with 0 keys and 3 closed both are
// shown; with 2 keys and none closed only the close button is shown, labelled "continue".
void ChestsWindow::UpdateButtons() {
    behaviours::ChestSystem* system = System();
    if (!system) return;
    const int keys = system->KeyBalance();
    const bool closedLeft = system->ClosedChestsLeft() > 0;
    if (auto* drawer = keysDrawer.Get()) drawer->gameObject()->SetActive(keys > 0);
    earnKeysButton.SetActive(keys <= 0 && closedLeft);
    SetCloseButtonActive(keys <= 0 || !closedLeft);
    if (auto* text = skipText.Value()) text->SetText(Localized(closedLeft ? "no_thanks" : "continue"));
}

void ChestsWindow::PlaySound(const std::shared_ptr<vantor::core::AudioClipLink>& clip) {
    if (!clip || !clip->HasValue()) return;
    if (auto sound = vantor::core::AppLookups::Sound()) sound->PlayOnce(*clip, vantor::sound::SoundType::SFX, 0.5f);
}

// The checks run in order: an opened chest is ignored, a missing key gets the error answer, and a
// chest already rewarded or in mid-opening is ignored. Only then do the sound and the animation
// start.
void ChestsWindow::OnChestClick(ChestView& view) {
    behaviours::ChestSystem* system = System();
    if (!system) return;
    const behaviours::ChestSystem::Chest& chest = view.GetValue();
    if (chest.opened) return;
    if (system->KeyBalance() <= 0) {
        if (platform::GameObject* button = earnKeysButton.SceneObject())
            if (auto* bounce = button->GetComponent<vantor::core::BounceAnimation>()) bounce->Click();
        PlaySound(errorSound);
        platform::Vector3 point;
        // The tooltip points at the middle of the earn-keys button: a rect at x 100 with width 80
        // gives 140. Without a scene object or a RectTransform the point keeps its default value.
        if (auto* rect = earnKeysButton.SceneObject()
                             ? dynamic_cast<platform::ui::RectTransform*>(&earnKeysButton.SceneObject()->transform())
                             : nullptr) {
            const platform::Rect screen = rect->screenRect();
            point = {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f, 0};
        }
        if (windowsManager) windowsManager->ShowTooltip(Localized("no_keys_tooltip"), point, 1.0f);
        return;
    }
    // The view's record dates from its last set-up, so the system is asked directly whether this
    // index was rewarded. The IsOpening check keeps a second click from reaching
    // PlayOpenAnimation, which would reject it.
    if (system->IsRewarded(chest.index) || view.IsOpening()) return;
    PlaySound(chestOpenSound);
    platform::Ref<ChestsWindow> self(this);
    platform::Ref<ChestView> chestView(&view);
    // The index is copied because `chest` refers into the view, whose record may be replaced
    // before the animation ends.
    const int index = chest.index;
    // The grant waits for the animation. If the window, the view or the system is gone by then,
    // OpenChest is not called; the view is needed too, since its position is passed along.
    view.PlayOpenAnimation()->Done([self, chestView, index] {
        ChestsWindow* window = self.Get();
        ChestView* opened = chestView.Get();
        behaviours::ChestSystem* room = window ? window->System() : nullptr;
        if (!window || !opened || !room) return;
        room->OpenChest(index, opened->transform().position())
            ->Done([self] {
                if (ChestsWindow* shown = self.Get()) shown->UpdateChests();
            })
            .Catch([self](const std::exception_ptr& e) {
                // A failed grant is logged, then the views are set up again from the system, which
                // takes back the opened look if the chest is still closed there.
                platform::Log::Exception(e);
                if (ChestsWindow* shown = self.Get()) shown->UpdateChests();
            });
    });
}

void ChestsWindow::OnEarnButtonClick() {
    behaviours::ChestSystem* system = System();
    if (!system) return;
    // Blocks further clicks while the ad request runs. Both outcomes below must enable the button
    // again, or it would stay dead after a failed or declined ad.
    earnKeysButton.SetInteractable(false);
    platform::Ref<ChestsWindow> self(this);
    system->EarnKeysForAd()->Then(
        [self] {
            if (ChestsWindow* window = self.Get()) {
                window->earnKeysButton.SetInteractable(true);
                window->UpdateChests();
            }
        },
        [self](const std::exception_ptr&) {
            if (ChestsWindow* window = self.Get()) {
                window->earnKeysButton.SetInteractable(true);
                window->UpdateChests();
            }
        });
}

void ChestsWindow::Describe(platform::json::RecordBuilder<ChestsWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("chests", &ChestsWindow::chests)
        .Field("bestRewardIcon", &ChestsWindow::bestRewardIcon)
        .Field("earnKeysButton", &ChestsWindow::earnKeysButton)
        .Field("keysDrawer", &ChestsWindow::keysDrawer)
        .Field("skipText", &ChestsWindow::skipText)
        .Field("errorSound", &ChestsWindow::errorSound)
        .Field("chestOpenSound", &ChestsWindow::chestOpenSound);
}

}  // namespace qorvane::hypercasual::ui
