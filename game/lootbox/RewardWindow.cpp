/*
 * Loads a reward link, then fills the labels, grants the reward and requests its view in one pass
 * through Show; OnHidden hands the view back. `shows` numbers each showing, and the asynchronous
 * callbacks carry the number they started with, so an answer for an earlier showing is not
 * displayed over a later one.
 */
#include "game/lootbox/RewardWindow.h"

#include "economy/core/IFundsSource.h"
#include "economy/rewards/Rewards.h"
#include "economy/ui/FundsEmitter.h"
#include "game/shell/ShellLookups.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "assets/links/LinkTypes.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "assets/views/IViewFactory.h"
#include "ui/pools/View.h"

namespace qorvane::hypercasual::ui {

void RewardWindow::OnStartShowing(const std::shared_ptr<vantor::core::RewardLink>& reward) {
    WindowWithArgs::OnStartShowing(reward);
    // Raised before the link is checked, so even a showing without a reward outdates a load still
    // running. If the window is shown again during load 1, `shows` becomes 2 and the callback
    // holding 1 gives up.
    const int show = ++shows;
    if (!reward || !reward->HasValue()) {
        platform::Log::Error("RewardWindow: no reward to show");
        return;
    }
    platform::Ref<RewardWindow> self(this);
    reward->Load()
        ->Done([self, show](const std::shared_ptr<vantor::core::IReward>& value) {
            RewardWindow* window = self.Get();
            if (!window || window->shows != show || !value) return;
            window->Show(value);
        })
        .Catch([](const std::exception_ptr& e) { platform::Log::Exception(e); });
}

void RewardWindow::Show(const std::shared_ptr<vantor::core::IReward>& reward) {
    if (auto* icon = rewardIcon.Value()) icon->SetSprite(reward->Icon());
    if (auto* name = rewardName.Value()) name->SetText(reward->GetDescription());
    const vantor::core::BigNumber amount = reward->GetAmount();
    if (auto* text = rewardAmount.Value()) text->SetText(amount.ToString());
    // The text is set either way; an amount of 1 hides the label, 2 shows it.
    rewardAmount.SetActive(amount > vantor::core::BigNumber(1));

    // Where the reward starts from: the container if there is one, else the icon, else the default
    // vector.
    platform::Vector3 from;
    if (platform::Transform* container = viewContainer.Get())
        from = container->position();
    else if (platform::Transform* icon = rewardIcon.Transform())
        from = icon->position();

    // Funds must not also go through AddReward, because the emitter already credits them and the
    // player would be paid twice.
    if (auto* funds = dynamic_cast<qorvane::core::shareddata::funds::FundsReward*>(reward.get())) {
        // The flight credits the amount as the coins land (at once without a flight view).
        auto source = funds->Source() && funds->Source()->HasValue() ? funds->Source()->Value() : nullptr;
        if (source)
            qorvane::utils::ui::FundsEmitter::CreateEmitterView(source, funds->GetRewardAmount(), from,
                                                                ShellLookups::Views());
        else
            platform::Log::Error("RewardWindow: the funds reward has no currency");
    } else {
        // Every other kind is granted by itself.
        reward->AddReward(from)->Catch([](const std::exception_ptr& e) { platform::Log::Exception(e); });
    }

    auto viewLink = reward->GetViewLink();
    vantor::core::IViewFactory* views = ShellLookups::Views();
    if (viewContainer.Get() && viewLink && viewLink->HasValue() && views) {
        platform::Ref<RewardWindow> self(this);
        // Captured again because the view arrives on its own schedule, after Show has returned.
        const int show = shows;
        views->CreateAsync<vantor::core::View>(
            viewLink,
            [self, show](vantor::core::View* view) {
                RewardWindow* window = self.Get();
                if (!view) return;
                // OnHidden does not change `shows`, so isShown is tested too; a view arriving
                // after the window has hidden would otherwise miss the cleanup there and stay out
                // of its pool.
                if (!window || window->shows != show || !window->isShown) {
                    view->ReturnToPool();
                    return;
                }
                platform::Transform& t = view->transform();
                t.SetParent(window->viewContainer.Get(), false);
                // The pose is set in full, since a pooled view may still carry the one from an
                // earlier use.
                t.SetLocalScale({1, 1, 1});
                t.SetLocalPosition({0, 0, 0});
                t.SetLocalRotation(platform::Quaternion::identity());
                window->currentView.Reset(view);
            },
            [](const std::exception_ptr& e) { platform::Log::Exception(e); });
    }
}

void RewardWindow::OnHidden() {
    WindowWithArgs::OnHidden();
    if (vantor::core::View* view = currentView.Get()) view->ReturnToPool();
    // Cleared so that a second OnHidden cannot return the same view twice.
    currentView.Reset(nullptr);
}

void RewardWindow::Describe(platform::json::RecordBuilder<RewardWindow>& record) {
    record.Base<vantor::core::Window>()
        .Field("rewardIcon", &RewardWindow::rewardIcon)
        .Field("rewardName", &RewardWindow::rewardName)
        .Field("rewardAmount", &RewardWindow::rewardAmount)
        .Field("viewContainer", &RewardWindow::viewContainer);
}

}  // namespace qorvane::hypercasual::ui
