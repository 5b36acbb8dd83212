#pragma once
// The button that opens the offer wall: its ready look while a wall is held, its loading look
// otherwise. Once the App's modules are initialised it finds the offer-wall module; without one it
// deactivates its own object. A click opens the wall only while the ready look is shown and a wall
// is held.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/offerwall/IOfferWall.h"
#include "ui/adapters/GenericButton.h"

namespace qorvane::offerwall {

class OpenOfferWallButton : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Qorvane.OfferWall.OpenOfferWallButton";
    static constexpr std::string_view kModuleName = "Qorvane.OfferWall";
    static void Describe(platform::json::RecordBuilder<OpenOfferWallButton>& record);

    platform::Ref<platform::GameObject> loadingState;
    platform::Ref<platform::GameObject> readyState;
    vantor::core::GenericButton openOfferButton;

    // Finds the offer-wall module; the App's ready one when not set (tests).
    static std::function<std::shared_ptr<core::IOfferWall>()>& Lookup();

    void Start() override;
    void OnDestroy() override;

    void OnClick();
    void Apply(bool available);
    const std::shared_ptr<core::IOfferWall>& OfferWall() const { return offerWall; }

private:
    void Bind();

    std::shared_ptr<core::IOfferWall> offerWall;
    platform::ScopedConnection availability;
};

}  // namespace qorvane::offerwall
