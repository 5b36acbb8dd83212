#pragma once
// The rate-us window: stars that thank (nonRatingStars), stars that also open the store page
// (ratingStars) and a "not now" button. Any star raises OnGameRated first, then the store page
// opens (Android only; elsewhere the error "Platform not supported"), then the window hides.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/rateus/PlatformInfo.h"
#include "ui/windows/Window.h"

namespace platform::ui {
class Button;
}

namespace qorvane::rateus {

class RateUsWindow : public vantor::core::Window {
public:
    static constexpr std::string_view kTypeName = "Qorvane.RateUs.RateUsWindow";
    static constexpr std::string_view kModuleName = "Qorvane.RateUs";
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = RateUsWindow;
    static void Describe(platform::json::RecordBuilder<RateUsWindow>& record);

    void Init(vantor::core::WindowsManager* manager) override;
    void ShowRatedPopup();
    void RedirectToStorePage();

    std::vector<platform::Ref<platform::ui::Button>> nonRatingStars;
    std::vector<platform::Ref<platform::ui::Button>> ratingStars;
    platform::Ref<platform::ui::Button> notDecidedButton;
    platform::Event<> onGameRated;

    // Set by the rate-us module before it shows the window.
    std::shared_ptr<IPlatformInfo> platformInfo;
    std::shared_ptr<IUrlOpener> urlOpener;
    std::string storeHost = "play.google.com";
};

}  // namespace qorvane::rateus
