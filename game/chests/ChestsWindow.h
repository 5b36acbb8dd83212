#pragma once
// The chest room's window, shown with its chest system. A closed chest opens for a key (sound,
// opening, then the grant); without keys a click answers with the error sound, a bounce of the
// earn-keys button and the "no_keys_tooltip" tooltip. The player leaves only when the keys are
// gone or every chest is open; the way-out label reads "no_thanks" while a chest is closed, else
// "continue".
#include <memory>
#include <string_view>
#include <vector>

#include "assets/links/AudioClipLink.h"
#include "economy/ui/BaseFundsDrawer.h"
#include "game/chests/ChestSystem.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"
#include "ui/windows/WindowWithArgs.h"

namespace qorvane::hypercasual::ui {

class ChestView;

class ChestsWindow : public vantor::core::WindowWithArgs<platform::Ref<behaviours::ChestSystem>> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.UI.ChestsWindow";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    static constexpr std::string_view kAddrSingletonFolder = "";
    using Self = ChestsWindow;

    std::vector<platform::Ref<ChestView>> chests;
    vantor::core::GenericImage bestRewardIcon;
    vantor::core::GenericButton earnKeysButton;
    platform::Ref<qorvane::utils::ui::BaseFundsDrawer> keysDrawer;
    vantor::core::GenericText skipText;
    std::shared_ptr<vantor::core::AudioClipLink> errorSound;
    std::shared_ptr<vantor::core::AudioClipLink> chestOpenSound;

    void Init(vantor::core::WindowsManager* manager) override;
    using WindowWithArgs::OnStartShowing;
    void OnStartShowing(const platform::Ref<behaviours::ChestSystem>& chestSystem) override;
    void UpdateChests();
    void UpdateButtons();
    void OnChestClick(ChestView& view);
    void OnEarnButtonClick();

    static void Describe(platform::json::RecordBuilder<ChestsWindow>& record);

private:
    behaviours::ChestSystem* System() const { return Arguments.Get(); }
    void PlaySound(const std::shared_ptr<vantor::core::AudioClipLink>& clip);
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::hypercasual::ui
