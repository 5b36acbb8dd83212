/*
 * Runs the offer around one flag: `opening` is set by an accepted click and cleared when the ad is
 * refused or fails, or when the box has opened. WarmUp wires the button, OnStartShowing re-arms it
 * for each show, and OnOpenClick chains the ad, OpenLootBox, the result and Hide. Resolved() is
 * checked before each Resolve here, so closing and opening cannot both answer.
 */
#include "game/lootbox/LootBoxWindow.h"

#include "game/shell/ShellLookups.h"
#include "kernel/promises/Promise.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "services/ads/IAdsWrapper.h"

namespace qorvane::hypercasual::ui {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

void LootBoxWindow::WarmUp() {
    // The base runs on every call; the wiring below runs once, or a click would reach several
    // listeners.
    WindowWithResult::WarmUp();
    if (warmedUp) return;
    warmedUp = true;
    platform::Ref<LootBoxWindow> self(this);
    openButton.AddListener([self] {
        if (LootBoxWindow* window = self.Get()) window->OnOpenClick();
    });
    lootBoxAnimationHandler = nullptr;
    for (platform::Component* component : GetComponentsInChildren<platform::Component>(true))
        if (auto* handler = dynamic_cast<ILootBoxAnimationHandler*>(component)) {
            // The first component found that implements the interface wins; it is not a saved
            // field, so it has to be searched for.
            lootBoxAnimationHandler = handler;
            break;
        }
}

void LootBoxWindow::OnStartShowing() {
    opening = false;
    if (openButton.HasValue()) openButton.SetInteractable(true);
    WindowWithResult::OnStartShowing();
}

void LootBoxWindow::HandleCloseButtonClick() {
    // Answers before the base closes the window; a box still opening then finds the result given
    // and only hides.
    if (!Resolved()) Resolve(false);
    WindowWithResult::HandleCloseButtonClick();
}

IPromisePtr<> LootBoxWindow::OpenLootBox() {
    if (lootBoxAnimationHandler) return lootBoxAnimationHandler->OpenLootBox();
    return Promise<>::Resolved();
}

void LootBoxWindow::OnOpenClick() {
    if (opening) return;
    auto ads = ShellLookups::Ads();
    if (!ads) return;
    // Set only after the ads lookup, so a missing ads service leaves the button usable.
    opening = true;
    if (openButton.HasValue()) openButton.SetInteractable(false);
    platform::Ref<LootBoxWindow> self(this);
    auto reopen = [self] {
        if (LootBoxWindow* window = self.Get()) {
            window->opening = false;
            if (window->openButton.HasValue()) window->openButton.SetInteractable(true);
        }
    };
    ads->ShowRewardedAd(std::string("loot_box"), true)
        ->Done([self, reopen](bool watched) {
            if (!watched) {
                reopen();
                return;
            }
            LootBoxWindow* window = self.Get();
            if (!window) return;
            // Always, not Done: the ad has been watched, so a failed opening animation still
            // yields true.
            window->OpenLootBox()->Always([self] {
                LootBoxWindow* opened = self.Get();
                if (!opened) return;
                opened->opening = false;
                if (!opened->Resolved()) opened->Resolve(true);
                opened->Hide();
            });
        })
        .Catch([reopen](const std::exception_ptr&) { reopen(); });
}

void LootBoxWindow::Describe(platform::json::RecordBuilder<LootBoxWindow>& record) {
    record.Base<vantor::core::Window>().Field("openButton", &LootBoxWindow::openButton);
}

}  // namespace qorvane::hypercasual::ui
