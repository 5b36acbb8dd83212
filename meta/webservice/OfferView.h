#pragma once
// A row of the custom offer wall: the offer's icon, texts, status and timer, with accept and claim
// buttons and the game icon that opens the offer's store page.
//
// Addresses come from the offer wall's backend: only http and https addresses are opened or
// downloaded; any other is ignored with a log line (the default icon shows instead).
#include <memory>
#include <string>
#include <string_view>

#include "meta/webservice/CustomOfferWall.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericText.h"
#include "ui/lists/ElementFor.h"

namespace vantor::core {
class AsyncButton;
}
namespace qorvane::utils::ui {
class DownloadabeRawImage;
}

namespace qorvane::ombrix {

class OfferView : public vantor::utils::ui::ElementFor<shareddata::offerwall::OfferData> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ombrix.OfferView";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
    static void Describe(platform::json::RecordBuilder<OfferView>& record);

    // True for an http or https address with something after the scheme.
    static bool IsWebAddress(std::string_view url);

    void Init() override;
    void OnSetUp(const shareddata::offerwall::OfferData& value) override;
    void OnClicked() override {}
    void OnEnable() override;
    void OnDisable() override;
    void RefreshTimer();
    vantor::core::IPromisePtr<> Accept();
    vantor::core::IPromisePtr<> ClaimReward();
    void OpenStorePage();

    platform::gfx::TextureId defaultIcon = platform::gfx::NoTexture;
    platform::Ref<utils::ui::DownloadabeRawImage> icon;
    vantor::core::GenericText titleText, descriptionText, rewardText, timerText, statusText;
    platform::Ref<vantor::core::AsyncButton> acceptButton, claimRewardButton;
    platform::Ref<platform::GameObject> completedState;
    vantor::core::GenericButton gameIconButton;
    std::shared_ptr<shareddata::offerwall::ICustomOfferWall> offerWall;

private:
    void ShowStatus(shareddata::offerwall::OfferStatus status);
    uint64_t tickToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::ombrix
