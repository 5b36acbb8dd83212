#pragma once
// Shows one reward: its icon, description and amount (the amount label only above 1). A funds
// reward flies its coins to the balance, which credits it; any other reward is granted with its own
// AddReward when the window shows. The reward's own view, when it has one, is placed under
// `viewContainer` and returned to its pool when the window has hidden.
#include <memory>
#include <string_view>

#include "assets/links/RewardLink.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"
#include "ui/windows/WindowWithArgs.h"

namespace vantor::core {
class View;
}

namespace qorvane::hypercasual::ui {

class RewardWindow : public vantor::core::WindowWithArgs<std::shared_ptr<vantor::core::RewardLink>> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.UI.RewardWindow";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    static constexpr std::string_view kAddrSingletonFolder = "";
    using Self = RewardWindow;

    vantor::core::GenericImage rewardIcon;
    vantor::core::GenericText rewardName;
    vantor::core::GenericText rewardAmount;
    platform::Ref<platform::Transform> viewContainer;

    using WindowWithArgs::OnStartShowing;
    void OnStartShowing(const std::shared_ptr<vantor::core::RewardLink>& reward) override;
    void OnHidden() override;
    vantor::core::View* CurrentView() const { return currentView.Get(); }

    static void Describe(platform::json::RecordBuilder<RewardWindow>& record);

private:
    void Show(const std::shared_ptr<vantor::core::IReward>& reward);
    platform::Ref<vantor::core::View> currentView;
    int shows = 0;
};

}  // namespace qorvane::hypercasual::ui
