/*
 * Draws one chest in two steps: OnSetUp puts the parts into the state its chest record asks for,
 * and PlayOpenAnimation switches them to the opened look before a new record arrives. The
 * isOpening flag links the two, raised when the animation starts and lowered by the end of the
 * delay or by the next set-up. The view only displays; granting the reward is left to whoever
 * waits on the returned promise.
 */
#include "game/chests/ChestView.h"

#include "game/shell/ShellLookups.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Errors.h"
#include "platform/core/GameObject.h"
#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::hypercasual::ui {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

void ChestView::OnSetUp(const behaviours::ChestSystem::Chest& chest) {
    isOpening = false;
    rewardIcon.SetActive(showReward && chest.opened);
    if (rewardIcon.HasValue() && chest.reward && chest.reward->HasValue()) {
        // The icon comes through a promise that may settle after the view is gone, so the callback
        // goes through a Ref and does nothing once it is empty.
        platform::Ref<ChestView> self(this);
        chest.reward->Load()->Done([self](const std::shared_ptr<vantor::core::IReward>& reward) {
            ChestView* view = self.Get();
            if (!view || !reward) return;
            if (auto* image = view->rewardIcon.Value()) image->SetSprite(reward->Icon());
        });
    }
    if (auto* image = chestIcon.Value()) image->SetSprite(chest.opened ? openedChestSprite : closedChestSprite);
    if (platform::GameObject* frame = bestRewardFrame.Get()) frame->SetActive(false);
}

IPromisePtr<> ChestView::PlayOpenAnimation() {
    if (isOpening)
        return Promise<>::Rejected(std::make_exception_ptr(platform::InvalidOperationException("already opening")));
    isOpening = true;
    if (chestOpenAnimation.HasValue()) chestOpenAnimation.Animate();
    if (showReward) rewardIcon.SetActive(true);
    // The frame appears only for the best chest and stays until the next OnSetUp hides it.
    if (platform::GameObject* frame = bestRewardFrame.Get()) frame->SetActive(Value.isBest);
    if (auto* image = chestIcon.Value()) image->SetSprite(openedChestSprite);
    platform::Ref<ChestView> self(this);
    auto done = Promise<>::Create();
    // The flag drops before the promise resolves, so handlers of the promise already find
    // IsOpening false. The promise resolves even when the view is gone, so callers must check
    // their own references.
    auto finish = [self, done] {
        if (ChestView* view = self.Get()) view->isOpening = false;
        done->Resolve();
    };
    vantor::core::ITimer* timer = ShellLookups::Timer();
    if (!timer) {
        finish();
        return done;
    }
    // Always runs finish on a failed wait as well, otherwise isOpening would stay set and each
    // later opening would be rejected until the next set-up.
    timer->WaitForUnscaled(rewardRevealDelay)->Always(finish);
    return done;
}

void ChestView::Describe(platform::json::RecordBuilder<ChestView>& record) {
    record.Base<vantor::utils::ui::Element>()
        .Field("showReward", &ChestView::showReward)
        .Field("chestIcon", &ChestView::chestIcon)
        .Field("rewardIcon", &ChestView::rewardIcon)
        .Field("openedChestSprite", &ChestView::openedChestSprite)
        .Field("closedChestSprite", &ChestView::closedChestSprite)
        .Field("chestOpenAnimation", &ChestView::chestOpenAnimation)
        .Field("rewardRevealDelay", &ChestView::rewardRevealDelay)
        .Field("bestRewardFrame", &ChestView::bestRewardFrame);
}

}  // namespace qorvane::hypercasual::ui
