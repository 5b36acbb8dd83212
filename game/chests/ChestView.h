#pragma once
// One chest of the chest room: closed or opened sprite, the reward's icon once opened (with
// `showReward`), and the best-prize frame while the best chest opens. A click raises the element's
// click event; the window decides what it does.
#include <memory>
#include <string_view>

#include "assets/links/SpriteLink.h"
#include "game/chests/ChestSystem.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericAnimation.h"
#include "ui/adapters/GenericImage.h"
#include "ui/lists/ElementFor.h"

namespace qorvane::hypercasual::ui {

class ChestView : public vantor::utils::ui::ElementFor<behaviours::ChestSystem::Chest> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.UI.ChestView";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";

    bool showReward = true;
    vantor::core::GenericImage chestIcon;
    vantor::core::GenericImage rewardIcon;
    std::shared_ptr<vantor::core::SpriteLink> openedChestSprite;
    std::shared_ptr<vantor::core::SpriteLink> closedChestSprite;
    vantor::core::GenericAnimation chestOpenAnimation;
    float rewardRevealDelay = 0.25f;
    platform::Ref<platform::GameObject> bestRewardFrame;

    bool IsOpening() const { return isOpening; }
    void OnClicked() override {}
    void OnSetUp(const behaviours::ChestSystem::Chest& chest) override;
    // Rejects "already opening" while an opening runs; resolves after `rewardRevealDelay`
    // seconds of unscaled time.
    vantor::core::IPromisePtr<> PlayOpenAnimation();

    static void Describe(platform::json::RecordBuilder<ChestView>& record);

private:
    bool isOpening = false;
};

}  // namespace qorvane::hypercasual::ui
